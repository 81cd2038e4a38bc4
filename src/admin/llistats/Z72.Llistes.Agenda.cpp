#include "Z72.Llistes.Agenda.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Core.TaulesTemporals.h"

namespace {
// Characters of the report's column.
constexpr qsizetype kAmplada = 80;
}  // namespace

tZ72LlistaAgendaF::tZ72LlistaAgendaF(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tZ72LlistaAgendaF::~tZ72LlistaAgendaF() = default;

bool tZ72LlistaAgendaF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    tZ72DefTaula def;
    def.Nom = QStringLiteral("TEMPORAL");
    def.DefCamps.Add(QStringLiteral("LINEA"), tCaracter, tcNormal, int(kAmplada), 0, d_Total);
    fLocal.reset();
    MemoryTable* taula = CreaTaulaTemporal(fLocal, def, false);
    if (taula == nullptr)
        return false;
    const int n = informe->Opcions.fBuscaValorOpcio(QStringLiteral("NUMERO_LINEAS")).toInt();
    for (int i = 1; i <= n; ++i) {
        taula->Append();
        taula->SetValue(QStringLiteral("LINEA"),
                        informe->Opcions.fBuscaValorOpcio(QStringLiteral("LINEA %1").arg(i)).toString().left(kAmplada));
        if (!taula->Post())
            return false;
    }
    informe->ConnexioSQL = &fLocal->Connection();
    return true;
}

tZ72Opcions tZ72LlistaAgendaF::OpcionsText(const QString& parText)
{
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("NombreDocumento"), QStringLiteral("Z72AGE01"));
    o.fPosaValorOpcio(QStringLiteral("{PreviewBotonDefinirListaDesactivado}"), QStringLiteral("S"));
    QString text = parText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A line longer than the report's column goes on as many rows as it needs: nothing is cut off.
    QStringList linies;
    if (!text.isEmpty())
        for (const QString& l : text.split(u'\n')) {
            linies << l.left(kAmplada);
            for (qsizetype i = kAmplada; i < l.size(); i += kAmplada)
                linies << l.mid(i, kAmplada);
        }
    o.fPosaValorOpcio(QStringLiteral("NUMERO_LINEAS"), int(linies.size()));
    for (int i = 0; i < linies.size(); ++i)
        o.fPosaValorOpcio(QStringLiteral("LINEA %1").arg(i + 1), linies.at(i));
    return o;
}

void tZ72LlistaAgendaF::ImprimeixAgenda(tZ72Opcions parOpcions)
{
    tZ72DestiLlista desti = tZ72DestiLlistaImpressora;
    ExecutaDocument(ClasseLlista<tZ72LlistaAgendaF>(), desti, parOpcions);
}
