// Load, park and lock flows of the sale document, payment and the join of two tables.
#include "VQ.Operacions.TPC.h"

#include "Z72.Core.BDLock.h"
#include "Z72.Util.Exception.h"

namespace {

[[noreturn]] void NoDisponible(const char* parQue)
{
    throw Exception(QStringLiteral("%1: aún no disponible").arg(QString::fromLatin1(parQue)));
}

}  // namespace

tVQTPC_ResultatCarrega tVQTPC_Dades::FerCarregaDocumentSegonsTaulaoClient(tTPC_BDireccio, int, int, int)
{
    NoDisponible("FerCarregaDocumentSegonsTaulaoClient");
}

void tVQTPC_Dades::FerGravaDocument(tEstatDocumentTPV, int, int)
{
    NoDisponible("FerGravaDocument");
}

void tVQTPC_Dades::FerGravarAjuntantDocumentsClientVenedor(int, int)
{
    NoDisponible("FerGravarAjuntantDocumentsClientVenedor");
}

bool tVQTPC_Dades::BloquejaPerDocumentAparcat(bool&)
{
    NoDisponible("BloquejaPerDocumentAparcat");
}

void tVQTPC_Dades::DesBloquejaPerDocumentAparcat() {}

bool tVQTPC_Dades::Bloqueja2PerDocumentAparcat(int)
{
    NoDisponible("Bloqueja2PerDocumentAparcat");
}

void tVQTPC_Dades::DesBloqueja2PerDocumentAparcat() {}

bool tVQTPC_Dades::EstatTaulaCanviatPerAltreTerminal(const QString&)
{
    NoDisponible("EstatTaulaCanviatPerAltreTerminal");
}

bool tVQTPC_Dades::TestDataUsuariDinsExercici()
{
    NoDisponible("TestDataUsuariDinsExercici");
}

bool tVQTPC_Dades::MultiplesDocumentsObertsTPV(int)
{
    NoDisponible("MultiplesDocumentsObertsTPV");
}

bool tVQTPC_Dades::Client0TeFacturaAparcada(int&)
{
    NoDisponible("Client0TeFacturaAparcada");
}

void tVQTPC_Dades::MostraInformacioClient() {}

void tVQTPC_Dades::PassarDocumentACobrat(int, int, const tVQTPC_Cobraments*)
{
    NoDisponible("PassarDocumentACobrat");
}

bool tVQTPC_Dades::RutinaJuntarTaules(int)
{
    NoDisponible("RutinaJuntarTaules");
}

bool tVQTPC_Dades::PreguntaMissatge(int parId, const QStringList& parArgs)
{
    return OnPreguntaMissatge ? OnPreguntaMissatge(parId, parArgs) : false;
}

void tVQTPC_Dades::OmpleReixaDesDeDocument() {}

QList<tVQTPC_B_DadesTPL> tVQTPC_Dades::LiniesDeReixa()
{
    return {};
}

bool tVQTPC_Dades::PreusAmbIva()
{
    return false;
}
