/*
 * Builds the questions of the dialogs that prepare a bank remesa, and keeps the user's answers
 * from one run to the next. CarregaRespostesRemesa reads the stored answers,
 * RespostaGuardadaRemesa and AfegeixPreguntesBancRemesa offer them as initial values, and
 * GravaRespostesRemesa stores the new ones; reading and writing meet only if they use the same
 * identifier and names. tKDComptesErronisRemesaF is the dialog that reports faulty accounts:
 * exporting goes to GravaEnCurs, while other destinations run the document on the connection
 * already at work.
 */
#include "KD.Tercers.Remeses.h"

#include "Llistats.Motor.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Util.Bank.h"
#include "Z72.Util.Paths.h"

#include <QDir>
#include <QDomDocument>

namespace kdtercers {

namespace {

QString Tx(int parId, const char* parDefecte) { return TextIdiomaOReserva(parId, QString::fromUtf8(parDefecte)); }
// For plain option and control names only; texts with accents go through Tx, which reads UTF-8.
QString L(const char* t) { return QString::fromLatin1(t); }
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); }

// Stands before the real path in a folder answer. CarpetaRemesaPredefinida puts it on and
// CarpetaRemesa takes it off, so both must share it.
const QString kPrefixArbre = QStringLiteral("DESKTOP\\DRIVES\\");

}  // namespace

// parNom is also the key under which the answer is looked up later, so renaming a question loses
// the answers saved for it.
tZ72DialegDefObjecteFormulari PreguntaRemesa(tZ72DialegDefTipusObjecte parTipus, const char* parNom, const QString& parText,
                                             int parAjuda)
{
    tZ72DialegDefObjecteFormulari q;
    q.Tipus = parTipus;
    q.Name = L(parNom);
    q.TexteLabelSenseTag = parText;
    q.HelpContext = parAjuda;
    return q;
}

void AfegeixCapcaleraRemesa(tZ72LisrDefArrayObjecteFormulari& r, const QString& parNomInforme, const QString& parTitol,
                            TColor parColor)
{
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    nom.CalculNomInforme = parNomInforme;
    r << nom;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = parTitol;
    titol.Color = parColor;
    r << titol;
}

// An answer of only spaces counts as none and gives the default; any other is returned as stored,
// its outer spaces included.
QVariant RespostaGuardadaRemesa(const tZ72Opcions& parGuardades, const char* parNom, const QVariant& parDefecte)
{
    const QString v = Opcio(parGuardades, parNom);
    return v.trimmed().isEmpty() ? parDefecte : QVariant(v);
}

// The user's working date comes first; the system's date serves when there is no global state or
// that date is invalid.
QDate DataTreballRemesa()
{
    const QDateTime d = ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    return d.isValid() ? d.date() : QDate::currentDate();
}

QString CarpetaRemesa(const QString& parResposta, bool parBarraFinal)
{
    QString c = parResposta.trimmed();
    // The prefix goes before the test for empty, so an answer holding nothing but the prefix also
    // falls back to the installation folder. For example, "desktop\drives\C:/Bancos" gives
    // "C:/Bancos", or "C:/Bancos/" with parBarraFinal.
    if (c.startsWith(kPrefixArbre, Qt::CaseInsensitive))
        c = c.mid(kPrefixArbre.size());
    if (c.isEmpty())
        c = InstallRoot();
    // Either kind of slash counts as an ending, so "C:\Bancos\" does not get a second one.
    if (parBarraFinal && !c.endsWith(u'/') && !c.endsWith(u'\\'))
        c += u'/';
    return c;
}

QString CarpetaRemesaPredefinida() { return kPrefixArbre + QDir(InstallRoot()).absolutePath() + u'/'; }

void GravaRespostesRemesa(const QString& parIdentificador, const QStringList& parNoms, const tZ72Opcions& parRespostes)
{
    std::unique_ptr<QDomDocument> xml;
    for (const QString& nom : parNoms)
        tZ72DialegDEF::CreaDefinicioConfiguracio(xml, nom, parRespostes.fBuscaValorOpcio(nom).toString());
    // With an empty list of names the document is never created, and without global state there is
    // no user to store it under; in both cases nothing is written.
    if (!xml || !ExisteixGLOB())
        return;
    GravaConfiguracioXML(4, parIdentificador, GLOB().LUsuari(), nullptr, *xml);
}

tZ72Opcions CarregaRespostesRemesa(const QString& parIdentificador, const QStringList& parNoms)
{
    tZ72Opcions r;
    std::unique_ptr<QDomDocument> xml;
    // ExisteixGLOB has to be tested before GLOB() is used. When nothing can be read the options
    // come back empty and the questions start from their defaults.
    if (!ExisteixGLOB() || !LlegeixConfiguracioXML(4, parIdentificador, GLOB().LUsuari(), nullptr, xml) || !xml)
        return r;
    for (const QString& nom : parNoms) {
        // Declared inside the loop so that a name absent from the document cannot take over the
        // previous name's answer.
        QString v;
        tZ72DialegDEF::CarregaDefinicioConfiguracioControl(nom, v, *xml);
        r.fPosaValorOpcio(nom, v);
    }
    return r;
}

void AfegeixPreguntesBancRemesa(tZ72LisrDefArrayObjecteFormulari& r, const tKDPreguntesBancRemesa& t, const QString& inicial,
                                const tZ72Opcions& guardades)
{
    // Gives an invalid QVariant when nothing was saved, which leaves the question without an
    // initial value.
    auto g = [&](const char* nom) { return RespostaGuardadaRemesa(guardades, nom, QVariant()); };
    auto remesa = PreguntaRemesa(tZ72DialegDefTipusObjectePreg, "Numero_Remesa", Tx(t.TextRemesa, "Número de remesa"), t.Ajuda);
    remesa.TipusPreg = t.TipusRemesa;
    remesa.Longitud = 4;
    remesa.LongitudMaxima = 4;
    remesa.TeValidacioEspecial = true;
    // The number comes from the caller, not from the saved answers, and is marked as the current
    // value only when there is one.
    remesa.ValorPredefinit = inicial;
    if (!inicial.isEmpty())
        remesa.TipusInicialitzacioPreg = tZ72iValorActual;
    r << remesa;
    auto banc = PreguntaRemesa(tZ72DialegDefTipusObjecteEdit, "Descripcion_Banco", {}, t.Ajuda);
    banc.Longitud = 25;
    banc.LongitudMaxima = 25;
    banc.CoordenadaX = 173;
    // Placed on the row of the question before it, so it must be added straight after the number.
    banc.JuntAmbObjecteAnterior = true;
    banc.AdmetBuit = true;
    banc.ValorPredefinit = g("Descripcion_Banco");
    r << banc;
    auto iban = PreguntaRemesa(tZ72DialegDefTipusObjecteEdit, "IBAN_Banco", Tx(t.TextIban, "IBAN del banco"), t.Ajuda);
    iban.Longitud = 34;
    iban.LongitudMaxima = 34;
    iban.Majuscules = true;
    iban.TipusBoto = TbVerificarIBAN;
    iban.TeValidacioEspecial = true;
    iban.ValorPredefinit = g("IBAN_Banco");
    r << iban;
    auto bic = PreguntaRemesa(tZ72DialegDefTipusObjectePreg, "BIC_Banco", Tx(t.TextBic, "BIC del banco"), t.Ajuda);
    bic.TipusPreg = tZ72PregBIC;
    bic.AdmetBuit = true;
    bic.ValorPredefinit = g("BIC_Banco");
    // As with the number, the question is told to start from its current value only if a BIC was
    // saved.
    if (!bic.ValorPredefinit.toString().isEmpty())
        bic.TipusInicialitzacioPreg = tZ72iValorActual;
    r << bic;
    auto sufix = PreguntaRemesa(tZ72DialegDefTipusObjecteEdit, "Sufijo_Cliente", Tx(t.TextSufix, t.DefecteSufix), t.Ajuda);
    sufix.Longitud = 3;
    sufix.LongitudMaxima = 3;
    sufix.AdmetBuit = true;
    sufix.ValorPredefinit = g("Sufijo_Cliente");
    r << sufix;
}

// Answers a change of the IBAN question by putting the matching BIC in parCanvis, whatever BIC was
// there before. For any other question it returns false and leaves parCanvis alone.
bool BICDeIBANRemesa(const QString& parNom, const tZ72Opcions& parRespostes, tZ72Opcions& parCanvis)
{
    if (parNom.compare(QLatin1String("IBAN_Banco"), Qt::CaseInsensitive) != 0)
        return false;
    // The bank code is taken from characters 5 to 8, where a Spanish IBAN written without spaces
    // has it: "ES912100..." gives "2100". A text of four characters or fewer gives an empty code.
    parCanvis.fPosaValorOpcio(L("BIC_Banco"), DonaBICDeBanc(Opcio(parRespostes, "IBAN_Banco").trimmed().mid(4, 4)));
    return true;
}

// --- Faulty accounts ------------------------------------------------------------------------------

tKDComptesErronisRemesaF::tKDComptesErronisRemesaF(QObject* aOwner, const tKDComptesErronisRemesa& parDialeg)
    : tZ72LISRDef(aOwner), fDialeg(parDialeg)
{
}

tZ72LisrDefArrayObjecteFormulari tKDComptesErronisRemesaF::DefineixPreguntes(tZ72DadesDeThread* parThread)
{
    return DefineixPreguntes(parThread, tZ72Opcions());
}

// Both parameters are ignored: the dialog informs and asks nothing, so saved answers have no place
// in it, and the shorter overload can pass empty options.
tZ72LisrDefArrayObjecteFormulari tKDComptesErronisRemesaF::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions&)
{
    tZ72LisrDefArrayObjecteFormulari r;
    tZ72DialegDefObjecteFormulari nom;
    nom.Tipus = tZ72DialegDefTipusObjecteCalculNomLlistat;
    nom.CalculNomInforme = L(fDialeg.Document) + QStringLiteral("{GrabacionArchivo}{NoRectificable}{NoPautado}");
    r << nom;
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.TexteLabelSenseTag = Tx(fDialeg.Titol, fDialeg.TextTitol);
    titol.Color = 234;
    r << titol;
    // Paragrafs and TextParagrafs must both hold four entries; a paragraph with no text still adds
    // its block.
    for (int i = 0; i < 4; ++i) {
        tZ72DialegDefObjecteFormulari info;
        info.Tipus = tZ72DialegDefTipusObjecteRichEdit;
        info.TexteLabelSenseTag = Tx(fDialeg.Paragrafs[i], fDialeg.TextParagrafs[i]);
        r << info;
    }
    // Not a question: it carries a fixed "S" under its name along with the dialog's other entries.
    auto tanca = PreguntaRemesa(tZ72DialegDefTipusObjecteValorConstant, "{CierraVentanaLista}", {}, fDialeg.Ajuda);
    tanca.ValorPredefinit = L("S");
    r << tanca;
    return r;
}

void tKDComptesErronisRemesaF::ExecutaDocumentSenseOpEnPro(tZ72DestiLlista& parDesti, tZ72Opcions& parOpcions,
                                                           tZ72Printer* parImpressora, QIODevice* parStreamDesti,
                                                           dal::Connection* parConnection, QPainter* parCanvas)
{
    // Exporting produces no document here; the work is handed to GravaEnCurs and the base class is
    // not reached.
    if (parDesti == tZ72DestiLlistaExporta) {
        GravaEnCurs();
        return;
    }
    parOpcions.fPosaValorOpcio(L("NombreDocumento"), L(fDialeg.Document));
    // The faulty accounts are rows of this thread's working table: the preview renders them here.
    parOpcions.fPosaValorOpcio(L("{No_Threaded}"), L("S"));
    // The base class comes last because the document name and the thread option must already be in
    // parOpcions when it receives them.
    tZ72LISRDef::ExecutaDocumentSenseOpEnPro(parDesti, parOpcions, parImpressora, parStreamDesti, parConnection, parCanvas);
}

bool tKDComptesErronisRemesaF::Previ(tLLComponent& parComponent)
{
    auto* informe = dynamic_cast<tLLInforme*>(&parComponent);
    // Components that are not a report need no preparation and are let through.
    if (informe == nullptr)
        return true;
    if (tLLDocument* doc = informe->Document())
        doc->Opcions.fPosaValorOpcio(L("{NoMostrarMensajeNoHayDatos}"), L("S"));
    dal::Connection* connexio = ConnexioEnCurs();
    // The comparison is exact: a missing MostrarLlistat, or a lower-case "s", gives false just as
    // having no connection does.
    if (!connexio || Opcio(informe->Opcions, "MostrarLlistat") != QLatin1String("S"))
        return false;
    // The report is given the connection in progress, the one tested above, before it is let
    // through.
    informe->ConnexioSQL = connexio;
    return true;
}

}  // namespace kdtercers
