/*
 * Registers list classes by name and builds their dialog definitions, stores designed documents in
 * DOCUMENTOS, and asks the user which pages to send or what to do without a printer. The class
 * registry is one list shared by the whole process, and its names are compared without case. The
 * page question and the notice about missing printers each look first at a std::function hook and
 * open a window only when it is unset. The notice also depends on a row in the settings, which is
 * written before the text is shown.
 */
#include "Z72.LlistesDef.h"
#include "Z72.LlistesDef.AvisImpressores.h"

#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.ConfigBlobs.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.FinestresDef.Tractament.h"
#include "Z72.Util.Hooks.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QRegularExpression>

tZ72LISRDef* tZ72ClasseLlista::CreaObjecte(QObject* parOwner) const
{
    // A class without a creator gives null, as does a creator that returns null, so the caller has
    // to test the result.
    if (!Crea)
        return nullptr;
    tZ72LISRDef* d = Crea(parOwner);
    // The class is set once the object is built, so the constructor of the created type cannot
    // rely on it yet.
    if (d)
        d->SetClasse(*this);
    return d;
}

namespace {
QList<tZ72ClasseLlista>& Classes()
{
    // Built on the first call, so a registration made while other units initialise their static
    // objects still finds a constructed list.
    static QList<tZ72ClasseLlista> c;
    return c;
}
}  // namespace

void RegistraClasseLlista(const tZ72ClasseLlista& parClasse)
{
    for (auto& c : Classes())
        if (c.Nom.compare(parClasse.Nom, Qt::CaseInsensitive) == 0) {
            // The whole entry is replaced where it stands, so a name is held once: registering
            // "ventas" after "VENTAS" leaves one entry, in the old position, spelled "ventas".
            c = parClasse;
            return;
        }
    Classes().append(parClasse);
}

tZ72ClasseLlista BuscaClasseLlista(const QString& parNom)
{
    for (const auto& c : Classes())
        if (c.Nom.compare(parNom, Qt::CaseInsensitive) == 0)
            return c;
    // An unknown name is no error: the caller gets an empty class and must tell it from a
    // registered one.
    return {};
}

QList<tZ72ClasseLlista> ClassesLlistaRegistrades() { return Classes(); }

tZ72LISRDef::tZ72LISRDef(QObject* aOwner) : tZ72DialegDEF(aOwner) {}
tZ72LISRDef::~tZ72LISRDef() = default;

// ---- Storing a designed document ----

bool tZ72LISRDef::GravaDocumentUsuari(tZ72DadesDeThread* parThread, tLLDocument& parDocument, const QString& parNom,
                                     const QString& parGrup, QString* parError)
{
    // Always returns false, so each check below can end the method in one statement. parError may
    // be null, and it is left untouched on success.
    auto falla = [&](const QString& motiu) {
        if (parError)
            *parError = motiu;
        return false;
    };
    if (parThread == nullptr || parThread->ConnexioComuLlistats() == nullptr || !parThread->ConnexioComuLlistats()->Connected())
        return falla(QStringLiteral("La base de datos de listados no está abierta."));
    dal::Connection& c = *parThread->ConnexioComuLlistats();
    const QString usuari = parThread->LUsuari();
    // The row as it is: another user's reserved ("R") or private ("V") list is kept from all but a supervisor.
    dal::Query sel(c, QStringLiteral("SELECT D_ACCESO, D_USUARIO FROM DOCUMENTOS WHERE (D_GRUPO=:pD_GRUPO) AND (D_NOMBRE=:pD_NOMBRE)"));
    sel.SetParam(QStringLiteral("pD_GRUPO"), parGrup);
    sel.SetParam(QStringLiteral("pD_NOMBRE"), parNom);
    if (!sel.Open())
        return falla(sel.LastError().message);
    const bool existeix = !sel.Eof();
    if (existeix) {
        // Access and owner are compared trimmed and without case: "r " counts as "R", and owner
        // "ANA" matches user "ana". An access value other than R or V, blank included, lets any
        // user overwrite the list.
        const QString acces = sel.Value(0).toString().trimmed().toUpper();
        const QString propietari = sel.Value(1).toString().trimmed();
        // ExisteixGLOB goes first so that GLOB() is not called when there is none; in that case
        // nobody counts as supervisor.
        const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisorReal();
        if ((acces == QLatin1String("R") || acces == QLatin1String("V")) && propietari.compare(usuari.trimmed(), Qt::CaseInsensitive) != 0
            && !supervisor)
            return falla(QStringLiteral("El listado pertenece a otro usuario (%1): no se puede modificar.").arg(propietari));
    }
    sel.Close();
    // A new row starts with blank access, the current user as owner and no document. The content
    // is left to the UPDATE below, which serves new and existing lists alike.
    if (!existeix) {
        dal::Query ins(c, QStringLiteral("INSERT INTO DOCUMENTOS (D_GRUPO, D_NOMBRE, D_ACCESO, D_USUARIO) "
                                         "VALUES (:pD_GRUPO, :pD_NOMBRE, '', :pD_USUARIO)"));
        ins.SetParam(QStringLiteral("pD_GRUPO"), parGrup);
        ins.SetParam(QStringLiteral("pD_NOMBRE"), parNom);
        ins.SetParam(QStringLiteral("pD_USUARIO"), usuari);
        if (!ins.Exec()) {
            // Another workstation may have stored it meanwhile: then its row is written.
            dal::Query torna(c, QStringLiteral("SELECT COUNT(*) FROM DOCUMENTOS WHERE (D_GRUPO=:pD_GRUPO) AND (D_NOMBRE=:pD_NOMBRE)"));
            torna.SetParam(QStringLiteral("pD_GRUPO"), parGrup);
            torna.SetParam(QStringLiteral("pD_NOMBRE"), parNom);
            // This is the message of the failed insert, and it is the one reported even if the
            // check itself cannot be opened.
            const QString error = ins.LastError().message;
            if (!torna.Open() || torna.Eof() || torna.Value(0).toInt() == 0)
                return falla(error);
        }
    }
    dal::Query upd(c, QStringLiteral("UPDATE DOCUMENTOS SET D_DOCUMENTO=:pD_DOCUMENTO WHERE (D_GRUPO=:pD_GRUPO) AND (D_NOMBRE=:pD_NOMBRE)"));
    // Latin-1 maps every byte to the character with the same code, so 0xE9 becomes U+00E9 and no
    // byte of the document is lost in the text parameter.
    upd.SetParam(QStringLiteral("pD_DOCUMENTO"), QString::fromLatin1(GravaDocumentLlistat(parDocument)));
    upd.SetParam(QStringLiteral("pD_GRUPO"), parGrup);
    upd.SetParam(QStringLiteral("pD_NOMBRE"), parNom);
    if (!upd.Exec())
        return falla(upd.LastError().message);
    // An UPDATE that matches no row still executes without error. The count is what reveals a list
    // deleted since it was looked up.
    if (upd.RowsAffected() != 1)
        return falla(QStringLiteral("El listado no se ha encontrado al grabarlo."));
    return true;
}

// ---- The page interval of a mail ----

namespace {
// The question of the pages to send.
class tZ72PreguntaIntervalPaginesCorrespondencia : public tZ72TrarDef {
public:
    using tZ72TrarDef::tZ72TrarDef;
    QString NomClasse() const override { return QStringLiteral("tZ72PreguntaIntervalPaginesCorrespondencia"); }
    // The names "Interval", "DesDe" and "FinsA" are the keys by which PreguntaIntervalPagines
    // reads the answers, so both places must change together.
    tZ72LisrDefArrayObjecteFormulari DefineixPreguntes(tZ72DadesDeThread*) override
    {
        tZ72LisrDefArrayObjecteFormulari r;
        // The returned reference points into r and may dangle after the next append, so each
        // object must be finished before nova is called again; l1 is complete before the first
        // edit.
        auto nova = [&](tZ72DialegDefTipusObjecte t, const QString& nom, int tag) -> tZ72DialegDefObjecteFormulari& {
            tZ72DialegDefObjecteFormulari q;
            q.Tipus = t;
            q.Name = nom;
            q.Tag = tag;
            r.append(q);
            return r.last();
        };
        nova(tZ72DialegDefTipusObjecteTitol, QString(), 9171).Color = 0xEA7500;
        nova(tZ72DialegDefTipusObjecteMarc, QString(), 9172).LiniesDinsMarc = 5;
        nova(tZ72DialegDefTipusObjecteRadioGroup, QStringLiteral("Interval"), 9173).NumeroColumnes = 1;
        // Ties the labels and both page fields to the second option of the radio group, index 1.
        // With index 0 they are disabled.
        const QString activa = QStringLiteral("Interval.itemindex=1");
        auto& l1 = nova(tZ72DialegDefTipusObjecteLabel, QString(), 9174);
        l1.CoordenadaX = 205;
        l1.FormulaEnabled = activa;
        auto edit = [&](const QString& nom, int x) {
            auto& e = nova(tZ72DialegDefTipusObjecteEdit, nom, 0);
            e.TipusEdit = tNumericPositiu;
            e.Longitud = 4;
            // Both limits start at 1, so choosing the interval and accepting it untouched yields
            // "1-1".
            e.ValorPredefinit = 1;
            e.CoordenadaX = x;
            e.FormulaEnabled = activa;
            e.JuntAmbObjecteAnterior = true;
        };
        edit(QStringLiteral("DesDe"), 210);
        auto& l2 = nova(tZ72DialegDefTipusObjecteLabel, QString(), 9175);
        l2.CoordenadaX = 275;
        l2.FormulaEnabled = activa;
        l2.JuntAmbObjecteAnterior = true;
        edit(QStringLiteral("FinsA"), 280);
        return r;
    }
    // The window only gathers answers, so there is nothing to run and success is reported at once.
    void ExecutaProces(tZ72ParemetresProces& p) override { p.Resultat = rp_Ok; }
};
}  // namespace

// Tests answer the question themselves; empty: the question window.
std::function<int(tZ72Opcions& parRespostes)> OnPreguntaIntervalPagines;

std::function<tZ72RespostaSenseImpressora(const QString& parDocument)> OnSenseImpressora;

namespace {
constexpr int kTextSenseImpressora = 55480;
constexpr int kTextGuardarPDF = 55481;
constexpr int kTextFiltrePDF = 55482;
constexpr int kTextAvisSenseImpressores = 55483;
// Whether this installation has been told how it prints without a printer: a row of the common
// database's settings, shared by its workstations.
constexpr quint8 kAmbitInstalacio = 1;
const QString kIdAvisSenseImpressores = QStringLiteral("AVISO_SIN_IMPRESORA");
}  // namespace

bool PotOferirSenseImpressora()
{
    // A set hook is enough even without a main window. It is only tested here, not called.
    return OnSenseImpressora || (ExisteixGLOB() && GLOB().FinestraPrincipal() != nullptr);
}

tZ72RespostaSenseImpressora PreguntaSenseImpressora(const QString& parDocument)
{
    // Stays null without a global object or when the main window is not a QWidget; the file dialog
    // then opens without a parent.
    QWidget* pare = ExisteixGLOB() ? qobject_cast<QWidget*>(GLOB().FinestraPrincipal()) : nullptr;
    const int r = MostraMissatge(TextIdiomaOReserva(kTextSenseImpressora, QStringLiteral("No hay ninguna impresora instalada: \"%1\" no se puede imprimir.\n\n"
                                                                                            "Sí: verlo en pantalla.\nNo: guardarlo en un archivo PDF.\n"
                                                                                            "Cancelar: no imprimirlo."))
                                     .arg(parDocument),
                                 mtConfirmation, mbYes | mbNo | mbCancel, 0, DonaNomPrograma(), bdSi);
    if (r == mrYes)
        return {tZ72RespostaSenseImpressora::Pantalla, {}};
    // Any result other than Yes or No gives the default answer, the same one as leaving the file
    // dialog without a name.
    if (r != mrNo)
        return {};
    // The proposed name is the document's, without what a file name cannot hold.
    QString nom = parDocument;
    nom.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]+")), QStringLiteral("-"));
    QString fitxer = QFileDialog::getSaveFileName(pare, TextIdiomaOReserva(kTextGuardarPDF, QStringLiteral("Guardar como PDF")),
                                                  QDir::home().filePath(nom.trimmed() + QStringLiteral(".pdf")),
                                                  TextIdiomaOReserva(kTextFiltrePDF, QStringLiteral("Documentos PDF (*.pdf)")));
    if (fitxer.isEmpty())
        return {};
    // "oferta" becomes "oferta.pdf" and "oferta.txt" becomes "oferta.txt.pdf", while "oferta.PDF"
    // is kept as typed.
    if (!fitxer.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        fitxer += QStringLiteral(".pdf");
    return {tZ72RespostaSenseImpressora::PDF, fitxer};
}

std::function<void(const QString& parText)> OnAvisSenseImpressores;

bool AvisaSenseImpressoresSiCal(tZ72DadesDeThread& parDadesDeThread, const QStringList& parImpressores)
{
    // The result is true only when the notice is given in this call. With a printer present the
    // settings are not even read.
    if (!parImpressores.isEmpty())
        return false;
    std::unique_ptr<QBuffer> dit;
    // The content read into dit is not examined: finding the row is enough to keep quiet.
    if (LlegeixConfiguracioStream(kAmbitInstalacio, kIdAvisSenseImpressores, QString(), &parDadesDeThread, dit))
        return false;
    // Kept before it is shown: a start that ends while the note is open does not say it again.
    QBuffer marca;
    // The data must be set before opening, because QBuffer ignores setData while it is open.
    marca.setData(QByteArrayLiteral("S"));
    marca.open(QIODevice::ReadOnly);
    try {
        GravaConfiguracioStream(kAmbitInstalacio, kIdAvisSenseImpressores, QString(), &parDadesDeThread, marca);
    } catch (const std::exception&) {
        // Not kept (a read-only database): said at each start rather than never.
    }
    const QString text = TextIdiomaOReserva(
        kTextAvisSenseImpressores,
        QStringLiteral("Este equipo no tiene ninguna impresora instalada. Cada vez que imprima, %1 le ofrecerá ver "
                       "el documento en pantalla o guardarlo en un archivo PDF.\n\nPara ver en pantalla los tickets "
                       "del TPV sin preguntar, inicie el programa con /TPVPREVIEW."))
                             .arg(DonaNomPrograma());
    if (OnAvisSenseImpressores)
        OnAvisSenseImpressores(text);
    else
        MostraMissatge(text, mtInformation, mbOK, 0, DonaNomPrograma(), bdAceptar);
    return true;
}

// Gives "#" when the question is not accepted, an empty string for the first option, which sets no
// limits, and otherwise text such as "3-7". Callers must test for "#" before using the result as
// an interval.
QString tZ72LISRDef::PreguntaIntervalPagines()
{
    tZ72Opcions r;
    int resultat;
    if (OnPreguntaIntervalPagines)
        resultat = OnPreguntaIntervalPagines(r);
    else
        resultat = MostraTractamentAmbResposta(ClasseTractament<tZ72PreguntaIntervalPaginesCorrespondencia>(), 1044, 23120, r, {});
    if (resultat != mrOk)
        return QStringLiteral("#");
    // The radio index is compared as text. Any value other than "0" goes on to read the two
    // limits.
    if (r.fBuscaValorOpcio(QStringLiteral("Interval")).toString() == QLatin1String("0"))
        return QString();
    return QString::number(r.fBuscaValorOpcio(QStringLiteral("DesDe")).toInt()) + QLatin1Char('-')
           + QString::number(r.fBuscaValorOpcio(QStringLiteral("FinsA")).toInt());
}
