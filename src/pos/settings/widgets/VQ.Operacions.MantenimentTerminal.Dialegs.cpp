/*
 * Builds three question forms (new print format, new device, escape sequences) and a separate tray
 * picker for the terminal settings. For each form DefineixPreguntes turns the incoming options
 * into a list of controls; ExecutaProces then reads the answers from p.Opcions by the same names
 * and sets p.Resultat to accept, ask again or cancel. The rules and the database work sit in the
 * functions of the included _B header. Only the format form creates its record here; the other two
 * just leave accepted answers in the options. The tray picker is a plain QDialog, read through
 * Bandeja().
 */
#include "VQ.Operacions.MantenimentTerminal.Dialegs.h"

#include "KD.Defs.FormatsImpressio.h"
#include "VQ.Operacions.MantenimentTerminal_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.TPV.Dispositius.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString L(const char* text) { return QString::fromUtf8(text); }
QString T(int id, const char* defecte) { return TextIdiomaOReserva(id, QString::fromUtf8(defecte)); }
// Options are compared and passed on as text throughout; a null or invalid variant reads as an
// empty string, which the callers treat as "not given".
QString Opcio(const tZ72Opcions& o, const char* nom) { return o.fBuscaValorOpcio(L(nom)).toString(); }

constexpr TColor kColorTitol = 0x00EA7500;

tZ72DialegDefObjecteFormulari Titol(const QString& text)
{
    tZ72DialegDefObjecteFormulari t;
    t.Tipus = tZ72DialegDefTipusObjecteTitol;
    t.TexteLabelSenseTag = text;
    t.Color = kColorTitol;
    return t;
}

tZ72DialegDefObjecteFormulari Etiqueta(int tag, const char* defecte)
{
    tZ72DialegDefObjecteFormulari t;
    t.Tipus = tZ72DialegDefTipusObjecteLabel;
    t.Tag = tag;
    t.TexteLabelSenseTag = QString::fromUtf8(defecte);
    return t;
}

// ample goes to the control's width and maxim to its length limit; they differ for the first
// additional sequence, 40 against 200.
tZ72DialegDefObjecteFormulari Edicio(const QString& nom, int tag, const QString& etiqueta, int ample, int maxim,
                                     const QVariant& valor = {})
{
    tZ72DialegDefObjecteFormulari e;
    e.Tipus = tZ72DialegDefTipusObjecteEdit;
    e.Name = nom;
    e.Tag = tag;
    e.TexteLabelSenseTag = etiqueta;
    e.TipusEdit = tCaracter;
    e.Longitud = ample;
    e.LongitudMaxima = maxim;
    // Blank answers get past the form itself, so emptiness is judged in ExecutaProces with its own
    // messages (1481, 56502), and an escape sequence may stay blank.
    e.AdmetBuit = true;
    e.ValorPredefinit = valor;
    return e;
}

// Carries a value through the form without asking for it. The name must match the one
// ExecutaProces looks up.
tZ72DialegDefObjecteFormulari Constant(const QString& nom, const QVariant& valor)
{
    tZ72DialegDefObjecteFormulari c;
    c.Tipus = tZ72DialegDefTipusObjecteValorConstant;
    c.Name = nom;
    c.ValorPredefinit = valor;
    return c;
}

QString FitxerModels() { return FitxerModelsDispositius(GLOB().Programa2B()); }

}  // namespace

// --- New user format ---

tZ72DefDialegNouFormatUsuari::tZ72DefDialegNouFormatUsuari(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(L("DefDialegNouFormatUsuari"));
}

tZ72LisrDefArrayObjecteFormulari tZ72DefDialegNouFormatUsuari::DefineixPreguntes(tZ72DadesDeThread*,
                                                                                 const tZ72Opcions& o)
{
    return {Titol(Opcio(o, "tipo_formato")), Edicio(L("Nombre"), 1480, L("Nombre del formato"), 21, 21),
            Constant(L("nombre_formato_original"), Opcio(o, "nombre_formato_original")),
            Constant(L("es_master"), Opcio(o, "es_master"))};
}

// Tries to create the format at once and maps the refusal code to a message. Refusals that can be
// corrected return to the questions with the name focused; a reserved name cancels.
void tZ72DefDialegNouFormatUsuari::ExecutaProces(tZ72ParemetresProces& p)
{
    const QString titol = T(1482, "Nuevo formato");
    QString resposta;
    // A process started without its own thread data falls back on the main thread's. If that is
    // missing too, connexio stays null and the result is nfError.
    tZ72DadesDeThread* dades = p.Thread ? p.Thread : GLOB().ThreadPrincipal.get();
    dal::Connection* connexio = dades ? dades->ConnexioComuLlistats() : nullptr;
    // The listings connection is preferred; the common one steps in when it is absent or not
    // connected.
    if (dades && (!connexio || !connexio->Connected()))
        connexio = &dades->ConnexioComu();
    const tVQResultatNouFormat r =
        connexio ? CreaFormatUsuari(*connexio, GLOB().Programa2(), Opcio(p.Opcions, "nombre_formato_original"),
                                    Opcio(p.Opcions, "es_master") == QLatin1String("S"), Opcio(p.Opcions, "Nombre"),
                                    GLOB().LUsuari(), RutaArxiuMasters(), resposta)
                 : nfError;
    p.ControlAEnfocar = L("Nombre");
    switch (r) {
    case nfCreat:
        // The typed name is replaced by the full one: a source starting "VETK" and the name "Bar"
        // give "VETKBar". Whoever reads Nombre afterwards gets the group letters as well.
        p.Opcions.fPosaValorOpcio(L("Nombre"), resposta);
        p.Resultat = rp_Ok;
        return;
    case nfNomMaster:
        // The word is kept for the built-in formats: the dialog closes without creating anything.
        MostraMissatge(T(1483, "El nombre no puede contener la palabra MASTER"), mtError, mbOK, 0, titol, bdAceptar);
        p.Resultat = rp_Cancelat;
        return;
    case nfNomBuit:
        p.DialegDescripcio = T(1481, "Debe indicar el nombre del formato");
        break;
    case nfOrigenNoTrobat:
        p.DialegDescripcio = T(1484, "No se encuentra el formato de origen");
        break;
    case nfNomRepetit:
        p.DialegDescripcio = T(1485, "Ya existe un formato con este nombre");
        break;
    case nfError:
        p.DialegDescripcio = L("No se ha podido crear el formato");
        break;
    }
    // Reached only by the refusals that break out of the switch; success and the reserved word
    // have already returned.
    p.DialegTitol = titol;
    p.Resultat = rp_ContinuaPreguntes;
}

// --- New device ---

tZ72DefDialegNouDispositiu::tZ72DefDialegNouDispositiu(QObject* aOwner) : tZ72TrarDef(aOwner)
{
    setObjectName(L("DefDialegNouDispositiu"));
}

tZ72LisrDefArrayObjecteFormulari tZ72DefDialegNouDispositiu::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& o)
{
    return {Titol(Opcio(o, "Tipo_Dispositivo")), Etiqueta(6791, "Descripción del nuevo dispositivo"),
            Edicio(L("Descripcio"), 0, L("Descripción"), 21, 21)};
}

// Checks the description against the user and built-in devices of the same kind. It writes no
// device row: acceptance only leaves the trimmed description in the options.
void tZ72DefDialegNouDispositiu::ExecutaProces(tZ72ParemetresProces& p)
{
    tZ72DadesDeThread* dades = p.Thread ? p.Thread : GLOB().ThreadPrincipal.get();
    // Dispositiu, NomOriginal and CaptionVentana are not among this form's questions, so they must
    // already be in the options when the process runs.
    const QString dispositiu = Opcio(p.Opcions, "Dispositiu");
    // at(0) is not valid on an empty string, hence the null character when no kind is given.
    const QChar lletra = dispositiu.isEmpty() ? QChar() : dispositiu.at(0);
    const int r = dades ? ComprovaNouDispositiu(lletra, Opcio(p.Opcions, "Descripcio"), Opcio(p.Opcions, "NomOriginal"),
                                                dades->ConnexioComu(), FitxerModels())
                        : 56503;
    if (r == 0) {
        p.Opcions.fPosaValorOpcio(L("Descripcio"), Opcio(p.Opcions, "Descripcio").trimmed());
        p.Resultat = rp_Ok;
        return;
    }
    p.Resultat = rp_ContinuaPreguntes;
    p.ControlAEnfocar = L("Descripcio");
    p.DialegTitol = Opcio(p.Opcions, "CaptionVentana").isEmpty() ? T(6790, "Nuevo dispositivo") : Opcio(p.Opcions, "CaptionVentana");
    p.DialegDescripcio = r == 56502 ? T(56502, "Debe indicar la descripción del dispositivo")
                                    : T(56503, "Ya existe un dispositivo con esta descripción");
}

// --- Escape sequences ---

TZ72EscapesTPV::TZ72EscapesTPV(QObject* aOwner) : tZ72TrarDef(aOwner) { setObjectName(L("Z72EscapesTPV")); }

// The order is a contract: position i here, files[i] in DefineixPreguntes and
// tZ72TPVTipusEscape(i) all mean the same sequence. Insert or move a name only together with the
// other two. The list is built once, so the returned reference stays valid.
const QStringList& TZ72EscapesTPV::NomsRespostes()
{
    static const QStringList noms{L("AccesPort"),    L("Inici"),        L("Fi"),        L("ExpanditOn"), L("ExpanditOff"),
                                  L("SubratllatOn"), L("SubratllatOff"), L("ColorOn"),   L("ColorOff"),   L("TallPaper"),
                                  L("Brunzidor"),    L("Addicional1"),   L("Addicional2"), L("Addicional3")};
    return noms;
}

// Shows the fourteen sequences with labels, help and visibility chosen by the device's kind
// letter, the first character of Dispositiu.
tZ72LisrDefArrayObjecteFormulari TZ72EscapesTPV::DefineixPreguntes(tZ72DadesDeThread*, const tZ72Opcions& o)
{
    const QString dispositiu = Opcio(o, "Dispositiu");
    const QChar k = dispositiu.isEmpty() ? QChar() : dispositiu.at(0).toUpper();
    // With no kind k is the null character, which is in none of the letter sets: es() is then
    // false, and only the first four rows stay visible.
    auto es = [k](const char* lletres) { return QString::fromLatin1(lletres).contains(k); };
    int ajuda = 0;
    switch (k.toLatin1()) {
    case 'B': ajuda = 87; break;
    case 'C': ajuda = 83; break;
    case 'E': ajuda = 86; break;
    case 'I': ajuda = 82; break;
    case 'T': ajuda = 88; break;
    case 'V': ajuda = 84; break;
    default: break;
    }
    struct Fila {
        int text;
        const char* defecte;
        bool visible;
    };
    // The fourth sequence serves several purposes, so its label follows the kind: weight request
    // for "B", opening for "C", first line position for "V", expanded text for the rest.
    const int expOn = k == u'B' ? 6776 : k == u'C' ? 6769 : k == u'V' ? 6770 : 6758;
    // One row per sequence, in enum order. A printer "I" sees all fourteen; a display "V" sees the
    // first seven, with 4 to 7 labelled as positions; a drawer "C" the first four; a scale "B" the
    // fourth, twelfth and thirteenth; a barcode reader "E" only the last two of those.
    const Fila files[NumTipusEscape] = {
        {6755, "Acceso al puerto", !es("EB")},
        {6756, "Inicio", !es("EB")},
        {6757, "Final", !es("EB")},
        {expOn, k == u'C' ? "Apertura" : k == u'V' ? "Posición línea 1" : k == u'B' ? "Petición de peso" : "Expandido ON", !es("ET")},
        {k == u'V' ? 6771 : 6759, k == u'V' ? "Posición línea 2" : "Expandido OFF", es("IV")},
        {k == u'V' ? 6772 : 6760, k == u'V' ? "Posición 3" : "Subrayado ON", es("IV")},
        {k == u'V' ? 6773 : 6761, k == u'V' ? "Posición 4" : "Subrayado OFF", es("IV")},
        {6762, "Color ON", es("I")},
        {6763, "Color OFF", es("I")},
        {6764, "Corte de papel", es("I")},
        {6765, "Zumbador", es("I")},
        {es("BE") ? 6774 : 6766, es("BE") ? "Fórmula de lectura" : "Adicional 1", es("IEBT")},
        {es("BE") ? 6775 : 6767, es("BE") ? "Fin de lectura" : "Adicional 2", es("IEBT")},
        {6768, "Adicional 3", es("IT")},
    };
    tZ72LisrDefArrayObjecteFormulari r{Titol(Opcio(o, "Tipo_Dispositivo")), Etiqueta(6777, "Secuencias de escape")};
    auto descripcio = Edicio(L("Descripcio"), 0, L("Descripción"), 40, 41, Opcio(o, "Descripcio"));
    // The description is shown for reference and cannot be edited here.
    descripcio.FormulaEnabled = L("FALSE");
    r << descripcio;
    for (int i = 0; i < NumTipusEscape; ++i) {
        const QString columna = NomColumnaEscape(tZ72TPVTipusEscape(i));
        // The stored text comes in under its column name but the answer goes out under the
        // NomsRespostes name, so a caller has to map between the two.
        auto e = Edicio(NomsRespostes()[i], files[i].text, QString::fromUtf8(files[i].defecte), 40,
                        i == D_ADIC_1 ? 200 : 40, o.fBuscaValorOpcio(columna));
        e.HelpContext = ajuda;
        // A sequence the kind does not use is hidden rather than left out, so its edit still holds
        // the stored text.
        if (!files[i].visible)
            e.FormulaVisible = L("FALSE");
        r << e;
    }
    auto boto = Constant(L("{MostrarBoto2LinAEnTratamiento}"), L("S"));
    boto.Tag = 6778;
    // The original name may arrive under either of two option names; nombre_formato_original
    // counts only when Nom_Dispositiu_Original is empty.
    r << boto << Constant(L("Nom_Dispositiu_Original"), Opcio(o, "Nom_Dispositiu_Original").isEmpty() ? Opcio(o, "nombre_formato_original") : Opcio(o, "Nom_Dispositiu_Original"))
      << Constant(L("Es_Master"), Opcio(o, "Es_Master"))
      // Where the extra button sends its test: the device row's port and settings.
      << Constant(L("Port"), Opcio(o, "Port")) << Constant(L("Configuracio"), Opcio(o, "Configuracio"));
    return r;
}

// Serves both the extra test button and the normal acceptance. Acceptance stores nothing here; the
// sequences remain in the options.
void TZ72EscapesTPV::ExecutaProces(tZ72ParemetresProces& p)
{
    if (Opcio(p.Opcions, "{PulsadoBoto2LinAEnTratamiento}") == QLatin1String("S")) {
        // Cleared before going back to the questions, so that a leftover "S" does not turn the
        // next acceptance into another test.
        p.Opcions.fPosaValorOpcio(L("{PulsadoBoto2LinAEnTratamiento}"), QString());
        const QString d = Opcio(p.Opcions, "Dispositiu");
        // The device test with the sequences as typed; the stored ones stay as they are.
        QStringList escapes;
        // Collected in NomsRespostes order, because the test receives a bare list and can tell the
        // sequences apart only by position.
        for (const QString& nom : NomsRespostes())
            escapes << p.Opcions.fBuscaValorOpcio(nom).toString().trimmed();
        if (!d.isEmpty())
            ProvaDispositiu(d.at(0), escapes, Opcio(p.Opcions, "Port"), Opcio(p.Opcions, "Configuracio"));
        // The focus must land on a visible edit: drawers and displays hide Addicional1, while
        // barcode readers and scales hide AccesPort.
        const bool calaixVisor = d.startsWith(QLatin1Char('C')) || d.startsWith(QLatin1Char('V'));
        p.ControlAEnfocar = calaixVisor ? L("AccesPort") : L("Addicional1");
        p.Resultat = rp_ContinuaPreguntes;
        return;
    }
    p.Resultat = rp_Ok;
}

// --- Tray search ---

std::function<QStringList(const QString&)> TZ72MantTerminalCercaSafatesF::OnDonaSafates;

TZ72MantTerminalCercaSafatesF::TZ72MantTerminalCercaSafatesF(QWidget* parent, const QString& parImpressora,
                                                             const QString& parSafata)
    : QDialog(parent)
{
    setObjectName(L("MantTerminalCercaSafatesF"));
    setWindowTitle(T(1470, "Buscar"));
    auto* capa = new QVBoxLayout(this);
    auto* titol = new QLabel(T(1471, "Bandejas"), this);
    titol->setObjectName(L("Titol"));
    capa->addWidget(titol);
    Reixa = new QTableWidget(0, 2, this);
    Reixa->setObjectName(L("Reixa"));
    Reixa->setHorizontalHeaderLabels({T(1472, "Nº"), T(1473, "Bandeja")});
    Reixa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Reixa->setSelectionBehavior(QAbstractItemView::SelectRows);
    Reixa->setSelectionMode(QAbstractItemView::SingleSelection);
    Reixa->verticalHeader()->hide();
    Reixa->horizontalHeader()->setStretchLastSection(true);
    capa->addWidget(Reixa);
    auto* botons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    botons->setObjectName(L("Botons"));
    connect(botons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(Reixa, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    capa->addWidget(botons);
    resize(420, 300);
    // A null printer name leaves the grid empty. An empty but non-null name goes on and lists at
    // least the automatic row.
    if (parImpressora.isNull())
        return;
    // The static hook, when set, replaces the CUPS query for every instance of this dialog.
    const QStringList safates = OnDonaSafates ? OnDonaSafates(parImpressora) : SafatesImpressoraCups(parImpressora);
    // Automatic selection always takes row 0, so the printer's own trays count from 1: two trays
    // give rows 0, 1 and 2.
    QStringList files{T(1432, "Selección automática")};
    for (const QString& s : safates)
        files << s.trimmed();
    // The rows must exist before setItem, which ignores positions outside the table. The table
    // then owns the items.
    Reixa->setRowCount(int(files.size()));
    for (int i = 0; i < files.size(); ++i) {
        Reixa->setItem(i, 0, new QTableWidgetItem(QString::number(i)));
        Reixa->setItem(i, 1, new QTableWidgetItem(files[i]));
    }
    // Blank or non-numeric text converts to 0, the automatic row. A number past the end does the
    // same: "5" with three rows selects row 0.
    const int triada = parSafata.trimmed().toInt();
    Reixa->selectRow(triada >= 0 && triada < files.size() ? triada : 0);
}

// Returns the tray number as text, not its name: "0" for automatic, or an empty string when no row
// is current. The constructor reads the same form back as parSafata.
QString TZ72MantTerminalCercaSafatesF::Bandeja() const
{
    const int fila = Reixa->currentRow();
    return fila >= 0 && Reixa->item(fila, 0) ? Reixa->item(fila, 0)->text() : QString();
}
