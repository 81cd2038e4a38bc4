#include "Z72.Llistes.DretsAcces_Usuari.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.TaulesTemporals.h"

namespace {

// A built-in group's Spanish name as the report language writes it.
QString NomGrupIdioma(const QString& parNom, int parIdioma)
{
    static const std::pair<const char*, int> grups[] = {
        {"Predeterminado", 1210}, {"Supervisor", 1211}, {"Sólo Lectura", 1212}, {"Sin Acceso", 1213}};
    for (const auto& [nom, text] : grups)
        if (parNom == QString::fromUtf8(nom)) {
            const QString t = IdiomaLlistats(parIdioma).LlegeixText(text).section(u'|', 0, 0);
            return t.isEmpty() || t == QString::number(text) ? parNom : t;
        }
    return parNom;
}

}  // namespace

tZ72LlistaDretsAcces_UsuariF::tZ72LlistaDretsAcces_UsuariF(QObject* aOwner) : tZ72LISRDef(aOwner) {}
tZ72LlistaDretsAcces_UsuariF::~tZ72LlistaDretsAcces_UsuariF() = default;

tZ72LisrDefArrayObjecteFormulari tZ72LlistaDretsAcces_UsuariF::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 1191;
    titol.Color = 0xEA7500;
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    marc.Tag = 1192;
    marc.LiniesDinsMarc = 1;
    tZ72DialegDefObjecteFormulari ordre;
    ordre.Tipus = tZ72DialegDefTipusObjecteRadioGroup;
    ordre.Name = QStringLiteral("Expresion_Orden");
    ordre.Tag = 1193;
    ordre.NumeroColumnes = 3;
    ordre.ValorsResultatRadiooCombo = QStringLiteral("USUARIO$UPPER(NOMBRE)$UPPER(NIVEL)");
    return {titol, marc, ordre};
}

bool tZ72LlistaDretsAcces_UsuariF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    if (informe == nullptr)
        return true;
    tZ72DefTaula def;
    def.Nom = QStringLiteral("TEMPORAL");
    def.DefCamps.Add(QStringLiteral("USUARIO"), tCaracter, tcNormal, 10, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("NOMBRE"), tCaracter, tcNormal, 40, 0, d_Total);
    def.DefCamps.Add(QStringLiteral("NIVEL"), tCaracter, tcNormal, 40, 0, d_Total);
    fLocal.reset();
    MemoryTable* taula = CreaTaulaTemporal(fLocal, def, false);
    if (taula == nullptr)
        return false;
    const int idioma = informe->NumeroIdioma < 3 ? informe->NumeroIdioma : 1;
    const int n = informe->Opcions.fBuscaValorOpcio(QStringLiteral("NUMERO_USUARIOS")).toInt();
    for (int i = 1; i <= n; ++i) {
        const QStringList camps =
            informe->Opcions.fBuscaValorOpcio(QStringLiteral("USUARIO %1").arg(i)).toString().split(QChar(1));
        taula->Append();
        taula->SetValue(QStringLiteral("USUARIO"), camps.value(0));
        taula->SetValue(QStringLiteral("NOMBRE"), camps.value(1));
        taula->SetValue(QStringLiteral("NIVEL"), NomGrupIdioma(camps.value(2), qMax(1, idioma)));
        if (!taula->Post())
            return false;
    }
    informe->ConnexioSQL = &fLocal->Connection();
    return true;
}
