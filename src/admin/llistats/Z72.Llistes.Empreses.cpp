#include "Z72.Llistes.Empreses.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TaulesTemporals.h"
#include "Z72.Finestres.Llistat.h"

QList<tZ72FilaEmpresa> ReuneixEmpreses(QStringList parEntrades, std::optional<int> parExercici,
                                       const std::function<void(QStringList&)>& parInfo)
{
    const QChar sep(1);
    QList<tZ72FilaEmpresa> r;
    if (parExercici) {
        QStringList filtrades;
        for (const QString& e : parEntrades)
            if (e.section(sep, 0, 0).toInt() == *parExercici)
                filtrades << e;
        parEntrades = filtrades;
    }
    while (!parEntrades.isEmpty()) {
        QStringList copia = parEntrades;
        if (parInfo)
            parInfo(copia);
        bool resposta = false;
        for (const QString& info : copia) {
            const QStringList camps = info.split(sep);
            if (camps.size() < 4)
                continue;  // an entry the call did not answer
            resposta = true;
            if (!parExercici || *parExercici != 0)
                r.append({camps.at(1), camps.at(2), camps.at(0)});
            for (int i = int(parEntrades.size()) - 1; i >= 0; --i)
                if (parEntrades.at(i).section(sep, 0, 0) == camps.at(0) && parEntrades.at(i).section(sep, 1, 1) == camps.at(1))
                    parEntrades.removeAt(i);
        }
        if (!resposta)
            break;
    }
    return r;
}

tZ72LlistaEmpresesF::tZ72LlistaEmpresesF(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tZ72LlistaEmpresesF::~tZ72LlistaEmpresesF() = default;

tZ72LisrDefArrayObjecteFormulari tZ72LlistaEmpresesF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

tZ72LisrDefArrayObjecteFormulari tZ72LlistaEmpresesF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& o)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    q.CalculNomInforme = QStringLiteral("Z72EMPL01");
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    q.Name = QStringLiteral("{PreviewBotonDefinirListaDesactivado}");
    q.ValorPredefinit = QStringLiteral("S");
    r << q;
    q.Name = QStringLiteral("Programa");
    q.ValorPredefinit = ExisteixGLOB() ? GLOB().Programa() : QString();
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteTitol;
    q.Tag = 1151;
    q.Color = 0xEA7500;
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjectePreg;
    q.Name = QStringLiteral("Ejercicio");
    q.Tag = 1152;
    q.TipusPreg = tZ72PregAny;
    q.AdmetBuit = true;
    if (o.ExisteixOpcio(QStringLiteral("EJERCICIO_SELECCIONADO")))
        q.ValorPredefinit = o.fBuscaValorOpcio(QStringLiteral("EJERCICIO_SELECCIONADO"));
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteMarc;
    q.Tag = 1153;
    q.LiniesDinsMarc = 1;
    r << q;
    q = tZ72DialegDefObjecteFormulari();
    q.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    q.Name = QStringLiteral("Expresion_Orden");
    q.Tag = 1154;
    q.NumeroColumnes = 3;
    q.ValorsResultatRadiooCombo = QStringLiteral("NUMERO$UPPER(NOMBRE)$EJERCICIO");
    r << q;
    return r;
}

bool tZ72LlistaEmpresesF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    tLLDocument* doc = informe->Document();
    tZ72DadesDeThread* thread = doc != nullptr && doc->ThreadZ72Ptr != nullptr ? doc->ThreadZ72Ptr
                                : (ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr);
    if (thread == nullptr)
        return false;
    thread->ObraBDComu();
    tZ72DefTaula def;
    def.Nom = QStringLiteral("TEMPORAL");
    def.DefCamps.Add(QStringLiteral("NUMERO"), tCaracter, tcNormal, 4, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("NOMBRE"), tCaracter, tcNormal, 40, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("EJERCICIO"), tCaracter, tcNormal, 4, 0, d_Total);
    fLocal.reset();
    MemoryTable* taula = CreaTaulaTemporal(fLocal, def, false);
    if (taula == nullptr)
        return false;
    std::optional<int> exercici;
    const QVariant resposta = informe->Opcions.fBuscaValorOpcio(QStringLiteral("Ejercicio"));
    if (informe->Opcions.ExisteixOpcio(QStringLiteral("Ejercicio")) && !resposta.isNull() &&
        !resposta.toString().trimmed().isEmpty())
        exercici = resposta.toString().trimmed().toInt();
    const QStringList entrades = thread->DonaLlistaEmpreses(QString(), QString());
    const QList<tZ72FilaEmpresa> files =
        ReuneixEmpreses(entrades, exercici, [thread](QStringList& l) { thread->DonaInfoEmpreses(l, QString()); });
    for (const tZ72FilaEmpresa& f : files) {
        taula->Append();
        taula->SetValue(QStringLiteral("NUMERO"), f.Numero.rightJustified(4, u'0'));
        taula->SetValue(QStringLiteral("NOMBRE"), f.Nom);
        taula->SetValue(QStringLiteral("EJERCICIO"), f.Exercici);
        if (!taula->Post())
            return false;
    }
    // The report reads its statement on the working table.
    informe->ConnexioSQL = &fLocal->Connection();
    return true;
}

void MostraLlistaEmpreses(int parCodi, const QString& parExercici)
{
    tZ72Opcions opcions;
    opcions.fPosaValorOpcio(QStringLiteral("CaptionVentana"), TextIdiomaOReserva(1033, QStringLiteral("Lista de Empresas")));
    if (!parExercici.trimmed().isEmpty())
        opcions.fPosaValorOpcio(QStringLiteral("EJERCICIO_SELECCIONADO"), parExercici.trimmed());
    MostraLlistat(ClasseLlista<tZ72LlistaEmpresesF>(), parCodi, 385, opcions);
}
