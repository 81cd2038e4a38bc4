// Posting of sales, payment posting and the join of two tables' documents.
#include "VQ.Operacions.TPC_B.h"

#include "Z72.Util.Exception.h"

namespace {

[[noreturn]] void NoDisponible(const char* parQue)
{
    throw Exception(QStringLiteral("%1: aún no disponible").arg(QString::fromLatin1(parQue)));
}

}  // namespace

void tVQTPC_B::GravaLiniesTiquet(tVQTPC_B_DadesDocumentAparcat&, int)
{
    NoDisponible("GravaLiniesTiquet");
}

void tVQTPC_B::GravaDocumentVenda(tVQTPC_B_DadesDocumentAparcat&, int, const tExplotacio&, const tAcumulats&,
                                  const QString&, Money)
{
    NoDisponible("GravaDocumentVenda");
}

int tVQTPC_B::PassaAlbaraAConsum(int)
{
    NoDisponible("PassaAlbaraAConsum");
}

void tVQTPC_B::GravaCobramentsTPC(const tVQTPC_B_DadesTPV&, const tAcumulats&, Money, const QString&, int,
                                  const QString&, Money, const QString&, int, const QString&, Money, Money)
{
    NoDisponible("GravaCobramentsTPC");
}

void tVQTPC_B::GravaCobramentsTPC(const tVQTPC_B_DadesTPV&, const tAcumulats&, const tVQTPC_Cobraments&)
{
    NoDisponible("GravaCobramentsTPC");
}

void tVQTPC_B::GravaModificacioDocumentACaixa(const tVQTPC_B_DadesTPV&, tTipusDocumentTPV, int)
{
    NoDisponible("GravaModificacioDocumentACaixa");
}

void tVQTPC_B::CanviarLiniesDeTaula(int, int, const QString&)
{
    NoDisponible("CanviarLiniesDeTaula");
}
