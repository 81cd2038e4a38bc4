/*
 * Builds and runs the window that keeps a user's terminal settings: language, date change,
 * programmable keys, direct-access buttons, screen colours and printers. The constructor ties
 * editors to table fields through CampTaula, and the base class TZ72MANTRF drives reading and
 * saving. Buttons, colour samples and tray lists have no field of their own; they are redrawn from
 * hidden editors. Key and colour choices write the hidden editor, redraw and go through GravaAra
 * at once. When the record shown is the active user's, changes are also carried into the running
 * session. A user who is not a supervisor is held to his own row.
 */
#include "Z72.Operacions.MantenimentTerminals.h"

#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.CheckBox.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Descripcio.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Controls.RadioGroup.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Operacions.IdentificaUsuari.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentTerminals_EscollirIcons.h"
#include "Z72.Operacions.MantenimentUsuaris_B.h"
#include "Z72.Operacions.UsuarisValors.h"
#include "Z72.Util.Hooks.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QFile>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

// The window that MostraMantenimentTerminals hands to ObreFinestraMDI; null until one is opened.
TZ72MantTerminalMFF* MantTerminalMFF = nullptr;

// When set, this replaces the system's printer list in DonaImpressoresInstallades. The list is
// read while the window is being built, so it has to be set before that.
std::function<QStringList()> OnDonaImpressoresInstallades;
// When set, this answers for every queue name, the empty one included, because
// DonaSafatesImpressora asks it before its own checks.
std::function<QStringList(const QString& parImpressora)> OnDonaSafatesImpressora;
// When set, this replaces the icon dialog. It receives the key number, 5 to 12, and the present
// icon; a negative result means that nothing is to change.
std::function<int(int parTecla, int parIconaActual)> OnConfiguraTeclaAccesDirecte;

namespace {

// Language texts of the window.
constexpr int kTextOperacio = 1400;
constexpr int kTextIdiomaPantalla = 1401;
constexpr int kTextCanviData = 1402;
constexpr int kTextItemsIdioma = 1403;
constexpr int kTextItemsCanviData = 1404;
constexpr int kTextCodi = 1405;
constexpr int kTextClau = 1406;
constexpr int kTextRegistre = 1407;
constexpr int kTextLlista = 1408;
constexpr int kTextTeclesAcces1 = 1409;
constexpr int kTextTeclesAcces2 = 1410;
constexpr int kTextTitol = 1411;
constexpr int kTextValorsInicials = 1412;
constexpr int kPreguntaValorsInicials = 1413;
constexpr int kTextTeclesProgramables = 1414;
// First of seven consecutive identifiers: the constructor adds 0 to 6 for the keys F2 to F8 and so
// uses 1415 to 1421. The next constant is 1422, so an eighth key would take the text of the
// printing page.
constexpr int kTextTeclaF2 = 1415;
constexpr int kTextImpresion = 1422;
constexpr int kTextNomImpressora = 1423;
constexpr int kTextImpressora1 = 1424;
constexpr int kTextIdiomaImpressora = 1425;
constexpr int kTextItemsIdiomaImpressora = 1426;
constexpr int kTextSafata = 1427;
constexpr int kTextMembrete = 1428;
constexpr int kTextPautat = 1429;
constexpr int kTextColor = 1430;
constexpr int kTextImpressoraDefecte = 1431;
constexpr int kTextSafataDefecte = 1432;
constexpr int kTextCapcalera = 1433;
constexpr int kTextColorTextActius = 1434;
constexpr int kTextColorTextInactius = 1435;
constexpr int kTextColorFonsInactius = 1436;
constexpr int kTextColorFonsActius = 1437;
constexpr int kTextActius = 1438;
constexpr int kTextInactius = 1439;
constexpr int kTextPantalla = 1440;
constexpr int kTextImpressora2 = 1441;

constexpr TColor kColorMarcs = 0x00EA7500;

const QString kDefecteValorsInicials = QStringLiteral("A$Valores#Iniciales");

QString Text(int parId, const QString& parDefecte)
{
    return tZ72TextosFinestra::Text(parId, parDefecte);
}

// The paper bins a CUPS queue offers: the "*InputSlot" entries of its PPD file, by their
// shown name (the keyword when the entry has none). A queue name that is not a plain file name
// is never looked up.
QStringList SafatesPPD(const QString& parImpressora)
{
    // The name becomes part of a file path, so the pattern admits no slash and no blank, and the
    // test below also refuses two dots in a row. \A and \z tie the match to the whole name, a
    // trailing line break included.
    static const QRegularExpression nomValid(QStringLiteral("\\A[A-Za-z0-9_.@-]+\\z"));
    QStringList safates;
    if (!nomValid.match(parImpressora).hasMatch() || parImpressora.contains(QLatin1String("..")))
        return safates;
    QFile ppd(QStringLiteral("/etc/cups/ppd/") + parImpressora + QStringLiteral(".ppd"));
    if (!ppd.open(QIODevice::ReadOnly | QIODevice::Text))
        return safates;
    while (!ppd.atEnd()) {
        // Latin-1 maps every byte to a character, so a line in another encoding can show odd
        // letters but does not stop the reading.
        const QString linia = QString::fromLatin1(ppd.readLine()).trimmed();
        if (!linia.startsWith(QLatin1String("*InputSlot ")))
            continue;
        // The prefix "*InputSlot " is 11 characters long, hence the 11 in the cut. From
        // '*InputSlot Tray1/Tray 1: "..."' the part up to the colon is "Tray1/Tray 1". Without a
        // colon the length is -1, which takes the rest of the line.
        const qsizetype dosPunts = linia.indexOf(QLatin1Char(':'));
        QString nom = linia.mid(11, dosPunts < 0 ? -1 : dosPunts - 11).trimmed();
        // The text after the slash is the shown name: "Tray1/Tray 1" gives "Tray 1". When nothing
        // follows the slash the keyword stays, so "Upper/" gives "Upper".
        if (const qsizetype barra = nom.indexOf(QLatin1Char('/')); barra >= 0)
            nom = nom.mid(barra + 1).trimmed().isEmpty() ? nom.left(barra) : nom.mid(barra + 1);
        if (!nom.isEmpty())
            safates << nom;
    }
    // The order of the file is kept, and it matters: OmpleComboSafates numbers the trays by their
    // position in this list, and that number is what the record stores.
    return safates;
}

// Pads with a leading zero to at least two digits: 7 gives "07", 12 stays "12" and 123 is not cut.
QString DosDigits(int parNumero)
{
    return QStringLiteral("%1").arg(parNumero, 2, 10, QLatin1Char('0'));
}

}  // namespace

QStringList DonaImpressoresInstallades()
{
    if (OnDonaImpressoresInstallades)
        return OnDonaImpressoresInstallades();
    return QPrinterInfo::availablePrinterNames();
}

// An empty list means that no trays are known: blank name, queue unknown to the system, or no
// readable PPD file. The caller then offers only the automatic choice.
QStringList DonaSafatesImpressora(const QString& parImpressora)
{
    if (OnDonaSafatesImpressora)
        return OnDonaSafatesImpressora(parImpressora);
    QStringList safates;
    if (parImpressora.trimmed().isEmpty())
        return safates;
    if (QPrinterInfo::printerInfo(parImpressora).isNull())
        return safates;
    return SafatesPPD(parImpressora);
}

// Creates every control and registers its text in fTextos, but the texts are first applied by
// CarregaIdioma, which FormCreate calls. Geometry is fixed here; only the height of the main panel
// is adapted later, in ColocaControls.
TZ72MantTerminalMFF::TZ72MantTerminalMFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MANTRF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("MantTerminalMFF"));
    ColorMarcs = kColorMarcs;
    // The window is given as Qt parent, so the back end is destroyed with it. BackEndTerminals
    // casts to this class and returns null for a back end of another type.
    SetBackEnd(new tZ72CUSMFF_B(this));

    // The length is set twice on purpose of use: SetMaxLength for what can be typed and Longitud
    // for the field, so both follow from the one argument.
    auto nouEdit = [](QWidget* pare, const QString& nom, const QString& camp, int longitud, int x, int y, int ample) {
        auto* e = new tZ72Edit(pare);
        e->setObjectName(nom);
        e->CampTaula = camp;
        e->SetTipus(tCaracter);
        e->SetMaxLength(longitud);
        e->Longitud = longitud;
        e->setGeometry(x, y, ample, e->height());
        return e;
    };
    auto nouLabel = [this](QWidget* pare, const QString& nom, int x, int y, int id, const QString& defecte) {
        auto* l = new tZ72Label(pare);
        l->setObjectName(nom);
        l->move(x, y);
        fTextos.Afegeix(l, id, defecte);
        return l;
    };

    // --- Main page ---
    Codi->CampTaula = QStringLiteral("U_CODIGO");
    Codi->SetTipus(tCaracter);
    Codi->SetMaxLength(10);
    Codi->Longitud = 10;
    // Codes are entered in capitals; the same field is filled with the login name in ObraTaules to
    // find a user's own row.
    Codi->Majuscules = true;
    Descrip->CampTaula = QStringLiteral("U_CLAVE");
    Descrip->SetTipus(tCaracter);
    Descrip->SetMaxLength(10);
    Descrip->Longitud = 10;
    // The key is shown masked. BotoF3Click also empties this editor before a search.
    Descrip->setEchoMode(QLineEdit::Password);
    Descrip->resize(121, Descrip->height());
    DescrNomUsu = new tZ72Descripcio(PanellPrincipal);
    DescrNomUsu->setObjectName(QStringLiteral("DescrNomUsu"));
    DescrNomUsu->CampTaula = QStringLiteral("U_NOMBRE");
    DescrNomUsu->setGeometry(278, 20, 260, Codi->height());

    MarcOperacio = new tZ72Marc(PanellPrincipal);
    MarcOperacio->setObjectName(QStringLiteral("MarcOperacio"));
    MarcOperacio->setGeometry(13, 78, 380, 104);
    nouLabel(MarcOperacio, QStringLiteral("LabelIdioma"), 10, 24, kTextIdiomaPantalla, QStringLiteral("Idioma en pantalla"));
    Idioma = new tZ72RadioGroup(MarcOperacio);
    Idioma->setObjectName(QStringLiteral("Idioma"));
    Idioma->SetMostraTitol(false);
    Idioma->SetAmagaMarcs(true);
    Idioma->SetColumns(2);
    Idioma->SetItems({QStringLiteral("Español"), QStringLiteral("Catalán")});
    // Items and stored values pair up by position: "Español" stores 1 and "Catalán" stores 2. The
    // text registered below must list the languages in this same order, or the shown choice and
    // the stored number drift apart.
    Idioma->SetItemsFitxer({QStringLiteral("1"), QStringLiteral("2")});
    Idioma->CampTaula = QStringLiteral("U_IDIOMA");
    Idioma->setGeometry(140, 16, 230, 30);
    fTextos.Afegeix(Idioma, kTextItemsIdioma, QStringLiteral("Español|Catalán"));
    nouLabel(MarcOperacio, QStringLiteral("LabelCanviData"), 10, 66, kTextCanviData, QStringLiteral("Cambio de Fecha"));
    CanviData = new tZ72RadioGroup(MarcOperacio);
    CanviData->setObjectName(QStringLiteral("CanviData"));
    CanviData->SetMostraTitol(false);
    CanviData->SetAmagaMarcs(true);
    CanviData->SetColumns(2);
    CanviData->SetItems({QStringLiteral("Automático"), QStringLiteral("Manual")});
    // The first item stores S and the second N, so the order of the translated texts has to stay
    // automatic, then manual.
    CanviData->SetItemsFitxer({QStringLiteral("S"), QStringLiteral("N")});
    CanviData->CampTaula = QStringLiteral("U_CAM_FECHA");
    CanviData->setGeometry(140, 58, 230, 30);
    fTextos.Afegeix(CanviData, kTextItemsCanviData, QStringLiteral("Automático|Manual"));

    MarcTecles = new tZ72Marc(PanellPrincipal);
    MarcTecles->setObjectName(QStringLiteral("MarcTecles"));
    MarcTecles->setGeometry(560, 52, 430, 200);
    static const char* const kNomsTecles[] = {"[MAY][F2]", "[MAY][F3]", "[MAY+F4]", "[MAY+F5]",
                                              "[MAY+F6]", "[MAY+F7]", "[MAY+F8]"};
    // One row for each key F2 to F8, 25 pixels apart. For i = 3 the label is LabelTeclaF5, the
    // field is U_TECPRO5, the text number is 1418 and y is 95.
    for (int i = 0; i < 7; ++i) {
        const int y = 20 + i * 25;
        nouLabel(MarcTecles, QStringLiteral("LabelTeclaF%1").arg(i + 2), 10, y + 2, kTextTeclaF2 + i,
                 QString::fromLatin1(kNomsTecles[i]));
        TeclaF[size_t(i)] = nouEdit(MarcTecles, QStringLiteral("TeclaF%1").arg(i + 2),
                                    QStringLiteral("U_TECPRO%1").arg(i + 2), 40, 90, y, 330);
    }

    // This hidden editor holds the whole icon setting of the record in one string. The eight
    // buttons are only a view of it: MostraIcones draws them from here, and each change is written
    // back here before GravaAra.
    EditIcones = nouEdit(PanellPrincipal, QStringLiteral("EditIcones"), CampIconesUsuari(), LongitudIconesUsuari, 0, 0, 10);
    EditIcones->hide();
    // The four colours live as text in hidden editors bound to their fields. DonaColorEditor turns
    // the text into a number and GravaColor writes it back.
    EditColorActTx = nouEdit(PanellPrincipal, QStringLiteral("EditColorActTx"), QStringLiteral("U_CACOL_TX"), 8, 0, 0, 10);
    EditColorActFo = nouEdit(PanellPrincipal, QStringLiteral("EditColorActFo"), QStringLiteral("U_CACOL_FO"), 8, 0, 0, 10);
    EditColorInactTx = nouEdit(PanellPrincipal, QStringLiteral("EditColorInactTx"), QStringLiteral("U_CICOL_TX"), 8, 0, 0, 10);
    EditColorInactFo = nouEdit(PanellPrincipal, QStringLiteral("EditColorInactFo"), QStringLiteral("U_CICOL_FO"), 8, 0, 0, 10);
    for (tZ72Edit* e : {EditColorActTx, EditColorActFo, EditColorInactTx, EditColorInactFo})
        e->hide();

    LabelAccesDirecte = new tZ72Label(PanellPrincipal);
    LabelAccesDirecte->setObjectName(QStringLiteral("LabelAccesDirecte"));
    LabelAccesDirecte->move(13, 198);
    // Buttons for the keys F5 to F12 sit in the array at key number minus 5, so F5 is element 0
    // and F12 is element 7. They are 48 pixels apart, from x = 150 to x = 486.
    for (int k = 5; k <= 12; ++k) {
        auto* b = new QToolButton(PanellPrincipal);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(k));
        b->setCheckable(true);
        // Without focus the keyboard cannot toggle a button, and the event filter takes the mouse.
        // The pressed look is therefore set by code only, in MostraIcones and PosaTotEnBlanc.
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(150 + (k - 5) * 48, 194, 44, 44);
        b->installEventFilter(this);
        SpeedButton[size_t(k - 5)] = b;
    }

    MarcPantalla = new tZ72Marc(PanellPrincipal);
    MarcPantalla->setObjectName(QStringLiteral("MarcPantalla"));
    MarcPantalla->setGeometry(13, 256, 380, 110);
    auto nouBotoColor = [this](const QString& nom, int x, int y, int id, const QString& defecte) {
        auto* b = new QPushButton(MarcPantalla);
        b->setObjectName(nom);
        b->setGeometry(x, y, 70, 38);
        b->setFocusPolicy(Qt::NoFocus);
        fTextos.Afegeix(b, id, defecte);
        return b;
    };
    PActius = new QLabel(MarcPantalla);
    PActius->setObjectName(QStringLiteral("PActius"));
    PActius->setGeometry(10, 22, 200, 38);
    PInactius = new QLabel(MarcPantalla);
    PInactius->setObjectName(QStringLiteral("PInactius"));
    PInactius->setGeometry(10, 64, 200, 38);
    for (QLabel* p : {PActius, PInactius}) {
        p->setAlignment(Qt::AlignCenter);
        // The sample colours are painted through the Window role of the palette, which a label
        // fills only with this switched on.
        p->setAutoFillBackground(true);
        p->setFrameShape(QFrame::Box);
    }
    fTextos.Afegeix(PActius, kTextActius, QStringLiteral("CAMPOS ACTIVOS"));
    fTextos.Afegeix(PInactius, kTextInactius, QStringLiteral("CAMPOS INACTIVOS"));
    BotoCTCA = nouBotoColor(QStringLiteral("BotoCTCA"), 220, 22, kTextColorTextActius, QStringLiteral("Color#Texto"));
    BotoCFCA = nouBotoColor(QStringLiteral("BotoCFCA"), 294, 22, kTextColorFonsActius, QStringLiteral("Color#Fondo"));
    BotoCTCI = nouBotoColor(QStringLiteral("BotoCTCI"), 220, 64, kTextColorTextInactius, QStringLiteral("Color#Texto"));
    BotoCFCI = nouBotoColor(QStringLiteral("BotoCFCI"), 294, 64, kTextColorFonsInactius, QStringLiteral("Color#Fondo"));
    // The second argument is the colour used when the editor holds no usable one. The same four
    // defaults appear in AplicaColorsSiUsuariActiu and MostraMostresColors, and must be changed
    // together or the dialog, the samples and the session would start from different colours.
    connect(BotoCTCA, &QPushButton::clicked, this, [this] { TriaColor(EditColorActTx, ColorNegre); });
    connect(BotoCFCA, &QPushButton::clicked, this, [this] { TriaColor(EditColorActFo, ColorBlanc); });
    connect(BotoCTCI, &QPushButton::clicked, this, [this] { TriaColor(EditColorInactTx, ColorNegre); });
    connect(BotoCFCI, &QPushButton::clicked, this, [this] { TriaColor(EditColorInactFo, ColorFonsInfo); });

    // --- Printing page ---
    TabImpresion = new QWidget;
    TabImpresion->setObjectName(QStringLiteral("TabImpresion"));
    TabImpresion->setAutoFillBackground(true);
    // The position counts: Boto2LinAClick takes page 1 as the printing page when it chooses which
    // group of values to reset.
    PageControl->insertTab(1, TabImpresion, QStringLiteral("Impresión"));
    DetallNomTerminal = new QLabel(TabImpresion);
    DetallNomTerminal->setObjectName(QStringLiteral("DetallNomTerminal"));
    DetallNomTerminal->setGeometry(8, 8, 780, 26);
    DetallNomTerminal->setAutoFillBackground(true);
    DetallNomTerminal->setFont(QFont(FamiliaPantalla(QStringLiteral("QuenterbolixFX8B")), 10));
    {
        QPalette p = DetallNomTerminal->palette();
        p.setColor(QPalette::Window, QColorDeTColor(DonaColorClar(kColorMarcs)));
        p.setColor(QPalette::WindowText, QColorDeTColor(kColorMarcs));
        DetallNomTerminal->setPalette(p);
    }
    // The suffix separates the two sets of controls and fields: the empty one gives U_I_NOMBRE,
    // "2" gives U_I_NOMBRE_2. The first frame runs from 44 for 196 pixels, so the second one at
    // 250 leaves a gap of 10.
    Impressora1 = CreaImpressora(TabImpresion, QString(), 44);
    Impressora2 = CreaImpressora(TabImpresion, QStringLiteral("2"), 250);
    fTextos.Afegeix(Impressora1.Marc, kTextImpressora1, QStringLiteral("Impresora 1"));
    fTextos.Afegeix(Impressora2.Marc, kTextImpressora2, QStringLiteral("Impresora 2"));
    // The second printer belongs to the product windows that derive from this one.
    Impressora2.Marc->hide();

    for (tZ72Marc* m : {MarcGeneral, MarcOperacio, MarcTecles, MarcPantalla, Impressora1.Marc, Impressora2.Marc})
        m->SetColorMarc(kColorMarcs);

    fTextos.Afegeix(LabelCodi, kTextCodi, QStringLiteral("Código usuario"));
    fTextos.Afegeix(LabelDescrip, kTextClau, QStringLiteral("C&lave de Entrada"));
    fTextos.Afegeix(MarcOperacio, kTextOperacio, QStringLiteral("&Operación"));
    fTextos.Afegeix(MarcTecles, kTextTeclesProgramables, QStringLiteral("&Teclas Programables"));
    fTextos.Afegeix(MarcPantalla, kTextPantalla, QStringLiteral("Pantalla"));
    fTextos.Afegeix(TitolFitxer, kTextRegistre, QStringLiteral("Terminal Usuario"));
    fTextos.Afegeix(TitolEdGlo, kTextLlista, QStringLiteral("Usuarios"));

    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { Boto2LinAClick(); });
    // Needed for the Backspace step from this button back to the printer's last check box, handled
    // in eventFilter.
    BotoINT->installEventFilter(this);
}

TZ72MantTerminalMFF::~TZ72MantTerminalMFF() = default;

// Builds one printer frame and returns its set of pointers by value; the widgets themselves belong
// to the frame through their Qt parent. The suffix is appended directly to object names and with
// an underscore to field names.
TZ72MantTerminalMFF::tImpressora TZ72MantTerminalMFF::CreaImpressora(QWidget* parPare, const QString& parSufix, int parY)
{
    const QString sufixCamp = parSufix.isEmpty() ? QString() : QStringLiteral("_") + parSufix;
    tImpressora imp;
    imp.Marc = new tZ72Marc(parPare);
    imp.Marc->setObjectName(QStringLiteral("MarcImpressora") + (parSufix.isEmpty() ? QStringLiteral("1") : parSufix));
    imp.Marc->setGeometry(8, parY, 780, 196);
    auto label = [&](const QString& nom, int x, int y, int id, const QString& defecte, QWidget* buddy) {
        auto* l = new tZ72Label(imp.Marc);
        l->setObjectName(nom + parSufix);
        l->move(x, y);
        l->setBuddy(buddy);
        fTextos.Afegeix(l, id, defecte);
    };
    imp.ComboImpressora = new tZ72ComboBox(imp.Marc);
    imp.ComboImpressora->setObjectName(QStringLiteral("ComboImpressora") + parSufix);
    imp.ComboImpressora->CampTaula = QStringLiteral("U_I_NOMBRE") + sufixCamp;
    imp.ComboImpressora->setGeometry(120, 22, 420, imp.ComboImpressora->sizeHint().height());
    imp.ComboImpressora->setMaxVisibleItems(15);
    label(QStringLiteral("LabelImpressora"), 10, 26, kTextNomImpressora, QStringLiteral("&Nombre"), imp.ComboImpressora);

    imp.ComboSafata = new tZ72ComboBox(imp.Marc);
    imp.ComboSafata->setObjectName(QStringLiteral("ComboSafata") + parSufix);
    imp.ComboSafata->setGeometry(120, 54, 260, imp.ComboSafata->sizeHint().height());
    imp.ComboSafata->setMaxVisibleItems(15);
    label(QStringLiteral("LabelSafata"), 10, 58, kTextSafata, QStringLiteral("&Bandeja"), imp.ComboSafata);
    // This hidden numeric editor carries the stored tray number. The visible tray combo has no
    // field, because its entries depend on the printer and are rebuilt by OmpleComboSafates.
    imp.EditSafata = new tZ72Edit(imp.Marc);
    imp.EditSafata->setObjectName(QStringLiteral("EditSafata") + parSufix);
    imp.EditSafata->CampTaula = QStringLiteral("U_I_BANDEJA") + sufixCamp;
    imp.EditSafata->SetTipus(tNumeric);
    imp.EditSafata->hide();

    imp.RadioGroupIdioma = new tZ72RadioGroup(imp.Marc);
    imp.RadioGroupIdioma->setObjectName(QStringLiteral("RadioGroupIdioma") + parSufix);
    imp.RadioGroupIdioma->SetMostraTitol(false);
    imp.RadioGroupIdioma->SetAmagaMarcs(true);
    imp.RadioGroupIdioma->SetColumns(3);
    imp.RadioGroupIdioma->SetItems({QStringLiteral("Español"), QStringLiteral("Catalán"), QStringLiteral("Inglés")});
    // Stored values go by position here too: 1, 2 and 3 for the three languages in the order of
    // the items.
    imp.RadioGroupIdioma->SetItemsFitxer({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    imp.RadioGroupIdioma->CampTaula = QStringLiteral("U_I_IDIOMA") + sufixCamp;
    imp.RadioGroupIdioma->setGeometry(120, 84, 300, 30);
    label(QStringLiteral("LabelIdiomaImpressora"), 10, 92, kTextIdiomaImpressora, QStringLiteral("I&dioma"),
          imp.RadioGroupIdioma);
    fTextos.Afegeix(imp.RadioGroupIdioma, kTextItemsIdiomaImpressora, QStringLiteral("Español|Catalán|Inglés"));

    auto check = [&](const QString& nom, const QString& camp, int x, int id, const QString& defecte) {
        auto* c = new tZ72CheckBox(imp.Marc);
        c->setObjectName(nom + parSufix);
        c->CampTaula = camp + sufixCamp;
        c->move(x, 130);
        fTextos.Afegeix(c, id, defecte);
        return c;
    };
    imp.CheckMembrete = check(QStringLiteral("CheckMembrete"), QStringLiteral("U_I_MEMBR"), 120, kTextMembrete,
                              QStringLiteral("Membrete"));
    imp.CheckPautat = check(QStringLiteral("CheckPautat"), QStringLiteral("U_I_PAUTA"), 260, kTextPautat,
                            QStringLiteral("Pautado"));
    imp.CheckColor = check(QStringLiteral("CheckColor"), QStringLiteral("U_I_COLOR"), 400, kTextColor,
                           QStringLiteral("Color"));
    // Enter on this check box presses BotoINT instead of doing nothing; see eventFilter.
    imp.CheckColor->installEventFilter(this);

    // The printer list: the first entry stores the empty name.
    QStringList noms{Text(kTextImpressoraDefecte, QStringLiteral("Impresora predeterminada del sistema"))};
    // Runs in step with the shown names, entry by entry: the first shows the system's default
    // printer and stores an empty name, the others show and store the queue name.
    QStringList valors{QString()};
    for (const QString& nom : DonaImpressoresInstallades()) {
        noms << nom;
        valors << nom;
    }
    imp.ComboImpressora->SetItems(noms);
    imp.ComboImpressora->SetItemsFitxer(valors);

    // The handlers below capture the widget pointers and not the local struct, which is gone once
    // this method returns.
    tZ72ComboBox* comboImpressora = imp.ComboImpressora;
    tZ72ComboBox* comboSafata = imp.ComboSafata;
    tZ72Edit* editSafata = imp.EditSafata;
    // A change of printer rebuilds its tray list while the printing page is showing. On other
    // pages nothing is read, since PageControlChange fills the trays when the page is opened. The
    // stored tray number is passed along and is not altered here.
    connect(comboImpressora, &QComboBox::currentIndexChanged, this, [this, comboImpressora] {
        if (fOmplintSafates || PageControl->currentWidget() != TabImpresion)
            return;
        // The struct is looked up at the moment of the signal, because the members are assigned
        // only after this method has returned.
        tImpressora& imp = comboImpressora == Impressora1.ComboImpressora ? Impressora1 : Impressora2;
        OmpleComboSafates(comboImpressora->ValorFitxer(), imp.EditSafata->TextSenseFormat(), imp);
    });
    // The activated signal comes only from a choice by the user, not from setting the index by
    // code. Filling the list therefore never marks the record as modified.
    connect(comboSafata, &QComboBox::activated, this, [this, comboSafata, editSafata](int) {
        if (fOmplintSafates)
            return;
        const QString valor = comboSafata->ValorFitxer();
        // Choosing the tray already stored leaves the record untouched, so no save is asked for
        // without a change.
        if (editSafata->TextSenseFormat().trimmed() == valor)
            return;
        editSafata->setText(valor);
        // The hidden editor was changed by code, so the state is moved to modified here. Other
        // states are left as they are; unlike keys and colours, a tray is not saved at once.
        if (fEstat == etMostra)
            SetEstat(etModificant);
    });
    return imp;
}

// Runs the base set-up first and then switches off adding and deleting: this window only edits
// existing users. Texts come before placing and painting, as the label sizes depend on them.
void TZ72MantTerminalMFF::FormCreate()
{
    TZ72MANTRF::FormCreate();
    PermetreAltes = false;
    PermetreBaixes = false;
    NoMostrarPestanyesCampsExtra = true;
    PosaUltimControl(TeclaF.back());
    // Tab goes from the code to the key, through F2 to F8 in order, and then to BotoINT. Each call
    // links one pair, so the previous control is carried along in the loop.
    setTabOrder(Codi, Descrip);
    QWidget* anterior = Descrip;
    for (tZ72Edit* e : TeclaF) {
        setTabOrder(anterior, e);
        anterior = e;
    }
    setTabOrder(anterior, BotoINT);
    CarregaIdioma();
    ColocaControls();
    MostraMostresColors();
}

void TZ72MantTerminalMFF::CarregaIdioma()
{
    TZ72MANTRF::CarregaIdioma();
    fTextos.Aplica();
    // This label has two texts joined by a line break, so it is set by hand instead of being
    // registered in fTextos; its size must then be computed again.
    LabelAccesDirecte->SetCaption(Text(kTextTeclesAcces1, QStringLiteral("Teclas y Botones")) + QLatin1Char('\n') +
                                  Text(kTextTeclesAcces2, QStringLiteral("de Acceso Directo")));
    LabelAccesDirecte->adjustSize();
    PageControl->setTabText(PageControl->indexOf(TabImpresion), Text(kTextImpresion, QStringLiteral("Impresión")));
    setWindowTitle(Text(kTextTitol, QStringLiteral("Configuración de Terminales")));
    // The heading starts with a language text and has to be rebuilt after a change of language.
    MostraCapcalera();
    ColocaControls();
}

// Returns null when there is no back end or it is of another class, so callers test the result
// before use.
tZ72CUSMFF_B* TZ72MantTerminalMFF::BackEndTerminals() const
{
    return qobject_cast<tZ72CUSMFF_B*>(fBackEnd);
}

// True while a record is shown or being modified. In other states, such as the empty one, the
// editors must not be taken for the settings of a user.
bool TZ72MantTerminalMFF::HiHaRegistre() const
{
    return fEstat == etMostra || fEstat == etModificant;
}

// The gate in front of every change made by button or dialog: a record must be present and the
// right to modify must be held.
bool TZ72MantTerminalMFF::PotModificarRegistre()
{
    return HiHaRegistre() && TeDretModificar();
}

// Decides whether a change must also reach the running session. Without a record it is false, even
// if a code is typed in the editor.
bool TZ72MantTerminalMFF::EsRegistreUsuariActiu() const
{
    return HiHaRegistre() && EsUsuariActiu(Codi->TextSenseFormat());
}

// Refused for everybody, supervisors included; together with PermetreAltes this keeps the window
// from creating users.
bool TZ72MantTerminalMFF::TeDretAlta()
{
    return false;
}

// The printing page holds fields of the same record, so it counts as a data page alongside those
// of the base class.
bool TZ72MantTerminalMFF::EsPestanyaDades()
{
    return TZ72MANTRF::EsPestanyaDades() || PageControl->currentWidget() == TabImpresion;
}

// The panel only grows, never shrinks: with the frame's bottom at 500 and a panel 480 high, it
// becomes 508 high, which leaves a margin of 8.
void TZ72MantTerminalMFF::ColocaControls()
{
    TZ72MANTRF::ColocaControls();
    // The settings take the whole page: the table has no observations.
    if (PanellPrincipal && MarcGeneral && MarcGeneral->geometry().bottom() + 8 > PanellPrincipal->height())
        PanellPrincipal->resize(PanellPrincipal->width(), MarcGeneral->geometry().bottom() + 8);
}

// --- Opening and closing ---

void TZ72MantTerminalMFF::ObraTaules()
{
    // The restriction is handed to the back end before the base class opens the tables, so that it
    // is already in force at the first read. Set afterwards, it would come after rows had been
    // fetched.
    const bool supervisor = GLOB().EsSupervisorReal();
    if (tZ72CUSMFF_B* b = BackEndTerminals())
        b->RestringeixAUsuari(supervisor ? QString() : GLOB().LUsuari());
    TZ72MANTRF::ObraTaules();
    if (supervisor)
        return;
    // Anyone else lands on his own row, or gets no window.
    Codi->setText(GLOB().LUsuari().trimmed());
    // On success the focus goes to the button bar with the own record on show. If the row is not
    // found, the close message is posted, not run at once, so the window is not closed in the
    // middle of its own opening.
    if (Mou(t40MRM_BuscarCodi)) {
        SetPosicio(poMRBotons);
        EnfocaBotoINT();
    } else {
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_TancaFinestra));
    }
}

// For a user who is not a supervisor, closing the record also closes the window, as there is no
// other row to go to. ExisteixGLOB is asked first because GLOB must not be used once the session
// data is gone.
void TZ72MantTerminalMFF::TancaTaules()
{
    TZ72MANTRF::TancaTaules();
    if (ExisteixGLOB() && !GLOB().EsSupervisorReal())
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_TancaFinestra));
}

// The state is read after the base handler has run: if it is still modifying, the confirmation did
// not complete and the window stays open with the typed data.
void TZ72MantTerminalMFF::BotoINTClick()
{
    TZ72MANTRF::BotoINTClick();
    // A user who is not a supervisor has only his own row: confirming ends the work.
    if (!GLOB().EsSupervisorReal() && fEstat != etModificant && fEstat != etAlta)
        QCoreApplication::postEvent(this, new tZ72MissatgeEvent(WM_TancaFinestra));
}

// The field is emptied before the base handler runs, so that the search finds nothing in it. This
// applies only when starting from the empty state and not when a sequential search is already
// under way.
void TZ72MantTerminalMFF::BotoF3Click()
{
    // Passwords are never search criteria.
    if (fEstat == etBuit && !BuscantSequencial)
        Descrip->clear();
    TZ72MANTRF::BotoF3Click();
}

// --- Reading and saving ---

void TZ72MantTerminalMFF::NotificacioLecturaRegistre()
{
    TZ72MANTRF::NotificacioLecturaRegistre();
    MostraIcones(EditIcones->TextSenseFormat());
    // Listing trays can mean reading a file for each printer, so it is done only with the printing
    // page in view; otherwise PageControlChange does it later.
    if (PageControl->currentWidget() == TabImpresion)
        OmpleTotesSafates();
    MostraCapcalera();
    MostraMostresColors();
}

// Runs after a save and brings the session of the active user into line: language library first,
// then icons and shortcuts, then the access rights over the configuration just loaded. For any
// other user only the heading is refreshed.
void TZ72MantTerminalMFF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MANTRF::NotificacioGravacioRegistre(parNouEstat);
    if (EsRegistreUsuariActiu()) {
        tZ72HooksSessio& h = HooksSessio();
        // An empty or unreadable value converts to 0 and is raised to 1, so a language number
        // below 1 never reaches the library. The :: below is needed because the member Idioma
        // hides the function of that name.
        const int idioma = qMax(1, Idioma->ValorCampAFitxer().toInt());
        // The language library is reopened only when the number differs from the open one.
        if (idioma != ::Idioma().NumIdioma && h.ObraLlibreriaIdioma)
            h.ObraLlibreriaIdioma(GLOB().Programa2B(), idioma);
        // The icon hook is optional and is tested before use; the rights are adjusted afterwards
        // in either case, since loading can change what they apply to.
        if (h.CarregaIconesiShortCuts)
            h.CarregaIconesiShortCuts(EditIcones->TextSenseFormat());
        DretsAccesPrograma().AjustaConfiguracioCarregada();
    }
    MostraCapcalera();
}

// Clears what the base class does not know about. The null tests allow a call while the buttons,
// samples or heading are not there yet.
void TZ72MantTerminalMFF::PosaTotEnBlanc()
{
    TZ72MANTRF::PosaTotEnBlanc();
    for (QToolButton* b : SpeedButton) {
        if (!b)
            continue;
        b->setChecked(false);
        b->setText(QString());
        b->setIcon(QIcon());
    }
    if (PActius)
        MostraMostresColors();
    if (DetallNomTerminal)
        MostraCapcalera();
}

// Saves the record straight after a change made by code. The new value must already be in its
// editor; a record merely on show is first marked as modified, and then the save follows the same
// path as the FIN button.
void TZ72MantTerminalMFF::GravaAra()
{
    if (fEstat == etMostra)
        SetEstat(etModificant);
    BotoFINClick();
}

// --- Direct-access keys ---

QString TZ72MantTerminalMFF::OmpleIconesPerDefecte()
{
    if (OnDonaIconesPerDefecte)
        return OnDonaIconesPerDefecte();
    QList<int> numeros;
    if (OnObteDefinicionsIconesBotonsPrograma)
        for (const tZ72DeficinioIcono& d : OnObteDefinicionsIconesBotonsPrograma())
            numeros << d.NumeroBitmap;
    return DonaIconesPerDefecte(numeros);
}

// Draws the eight buttons from the icon string without changing the editor. The string is
// completed with the defaults first, so a record with an empty setting still shows the default
// keys.
void TZ72MantTerminalMFF::MostraIcones(const QString& parIcones)
{
    const QString icones = NormalitzaIcones(parIcones, OmpleIconesPerDefecte());
    const int triada = TeclaTriada(icones);
    for (int k = 5; k <= 12; ++k) {
        QToolButton* b = BotoTecla(k);
        // A negative number means that the key has no icon; no picture is requested for it and the
        // text shows two dashes.
        const int icona = IconaTecla(icones, k);
        // The program's button picture; its number while the program has no pictures.
        const QPixmap imatge = OnObteImatgeBotoPrograma && icona >= 0 ? OnObteImatgeBotoPrograma(icona) : QPixmap();
        b->setIcon(QIcon(imatge));
        b->setIconSize(QSize(32, 32));
        // Without a picture, key 5 with icon 7 reads "F5" over "07". With one, the text is emptied
        // so that an earlier number does not remain beside the picture.
        b->setText(imatge.isNull() ? QStringLiteral("F%1\n%2").arg(k).arg(icona >= 0 ? DosDigits(icona) : QStringLiteral("--"))
                                   : QString());
        // Set on each button, checked or not, so at most one of them stays pressed after a redraw.
        b->setChecked(triada == k);
    }
}

// Lets the user pick another icon for one key. A cancelled dialog ends as -1, and a negative
// number leaves before anything is written or saved.
void TZ72MantTerminalMFF::ConfiguraIconaTecla(int parTecla)
{
    if (!PotModificarRegistre())
        return;
    const QString actual = EditIcones->TextSenseFormat();
    int icona = IconaTecla(NormalitzaIcones(actual, OmpleIconesPerDefecte()), parTecla);
    if (OnConfiguraTeclaAccesDirecte)
        icona = OnConfiguraTeclaAccesDirecte(parTecla, icona);
    else if (!TZ72MantTerminal_EscollirIconesMFF::ParConfiguraTeclaAccesDirecte(parTecla, icona))
        icona = -1;
    if (icona < 0)
        return;
    // The editor's own string is the base, with the defaults passed in to complete it; only the
    // icon of this key is chosen anew. The buttons are redrawn before the save.
    EditIcones->setText(PosaIconaTecla(actual, parTecla, icona, OmpleIconesPerDefecte()));
    MostraIcones(EditIcones->TextSenseFormat());
    GravaAra();
}

// Toggles the chosen key within the icon string and saves at once. The check mark comes from
// redrawing the string, not from the button, so the screen matches what is being saved.
void TZ72MantTerminalMFF::TriaTecla(int parTecla)
{
    if (!PotModificarRegistre())
        return;
    EditIcones->setText(CommutaTeclaTriada(EditIcones->TextSenseFormat(), parTecla, OmpleIconesPerDefecte()));
    MostraIcones(EditIcones->TextSenseFormat());
    GravaAra();
}

// Takes over an icon string that was changed elsewhere in the session. It is accepted only while
// the active user's record is on show unmodified, so typed changes are not overwritten; no save is
// started from here.
void TZ72MantTerminalMFF::RepIconesUsuariActiu(const QString& parIcones)
{
    if (Estat() != etMostra || !EsRegistreUsuariActiu())
        return;
    EditIcones->setText(parIcones);
    MostraIcones(EditIcones->TextSenseFormat());
    DretsAccesPrograma().AjustaConfiguracioCarregada();
}

// --- Colours ---

quint32 TZ72MantTerminalMFF::DonaColorEditor(const tZ72Edit* parEditor, quint32 parDefecte)
{
    return LlegeixColorUsuari(parEditor ? parEditor->TextSenseFormat() : QString(), parDefecte);
}

// Opens the colour dialog and saves the chosen colour. The dialog's custom colours are shared by
// the whole application, so they are loaded from the window's list before and copied back after.
void TZ72MantTerminalMFF::TriaColor(tZ72Edit* parEditor, quint32 parDefecte)
{
    if (!PotModificarRegistre())
        return;
    SetEstat(etModificant);
    for (int i = 0; i < LlistaColorsPersonalitzats.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor::fromString(LlistaColorsPersonalitzats.at(i)));
    const QColor triat =
        QColorDialog::getColor(QColorDeTColor(DonaColorEditor(parEditor, parDefecte)), this, windowTitle());
    // Copied back even when the dialog is cancelled, because custom colours may have been defined
    // before cancelling. They are kept as #rrggbb names.
    LlistaColorsPersonalitzats.clear();
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        LlistaColorsPersonalitzats << QColorDialog::customColor(i).name();
    // A cancelled dialog returns an invalid colour; the record goes back to the shown state and
    // nothing is saved.
    if (!triat.isValid()) {
        SetEstat(etMostra);
        return;
    }
    // Red takes the lowest byte, then green, then blue. Red 255, green 128 and blue 0 give
    // 0x0080FF, not the 0xFF8000 usual in web notation.
    GravaColor(parEditor, quint32(triat.red()) | (quint32(triat.green()) << 8) | (quint32(triat.blue()) << 16));
}

// Checks the right again, since the dialog ran its own event loop in between. The text goes into
// the editor first, then the samples are drawn, the record saved and the session updated.
void TZ72MantTerminalMFF::GravaColor(tZ72Edit* parEditor, quint32 parColor)
{
    if (!PotModificarRegistre())
        return;
    parEditor->setText(TextColorUsuari(parColor));
    MostraMostresColors();
    GravaAra();
    AplicaColorsSiUsuariActiu();
}

// Copies the four colours from the editors into GLOB and repaints open windows. It does nothing
// for another user's record, whose colours must not reach this session.
void TZ72MantTerminalMFF::AplicaColorsSiUsuariActiu()
{
    if (!EsRegistreUsuariActiu())
        return;
    tZ72GLOB& glob = GLOB();
    glob.EdicioFontColor = DonaColorEditor(EditColorActTx, ColorNegre);
    glob.EdicioFonsColor = DonaColorEditor(EditColorActFo, ColorBlanc);
    glob.InactiuFontColor = DonaColorEditor(EditColorInactTx, ColorNegre);
    glob.InactiuFonsColor = DonaColorEditor(EditColorInactFo, ColorFonsInfo);
    AplicaColorsAFinestres();
    // The MDI area may not hold this window (tests, a window of its own).
    AplicaColorsUsuari(this);
    MostraCapcalera();
    MostraMostresColors();
}

// With a record, the samples show its own colours; without one, those in use in the session, so
// the samples are never left blank.
void TZ72MantTerminalMFF::MostraMostresColors()
{
    quint32 textActiu, fonsActiu, textInactiu, fonsInactiu;
    if (HiHaRegistre()) {
        textActiu = DonaColorEditor(EditColorActTx, ColorNegre);
        fonsActiu = DonaColorEditor(EditColorActFo, ColorBlanc);
        textInactiu = DonaColorEditor(EditColorInactTx, ColorNegre);
        fonsInactiu = DonaColorEditor(EditColorInactFo, ColorFonsInfo);
    } else {
        const tZ72GLOB& glob = GLOB();
        textActiu = glob.EdicioFontColor;
        fonsActiu = glob.EdicioFonsColor;
        textInactiu = glob.InactiuFontColor;
        fonsInactiu = glob.InactiuFonsColor;
    }
    // The samples read as text on background: Window is the fill and WindowText the letters, both
    // from the label's own palette.
    auto pinta = [](QLabel* panell, quint32 text, quint32 fons) {
        QPalette p = panell->palette();
        p.setColor(QPalette::Window, QColorDeTColor(fons));
        p.setColor(QPalette::WindowText, QColorDeTColor(text));
        panell->setPalette(p);
    };
    pinta(PActius, textActiu, fonsActiu);
    pinta(PInactius, textInactiu, fonsInactiu);
}

void TZ72MantTerminalMFF::MostraCapcalera()
{
    // With a record of code CAJA1 and name Caja, the result is "Terminal Usuario:   CAJA1 Caja";
    // without a record only the prefix is left. The name is read from the table only when it has a
    // row.
    QString text = Text(kTextCapcalera, QStringLiteral("Terminal Usuario:"));
    if (HiHaRegistre())
        text += QStringLiteral("   ") + Codi->TextSenseFormat().trimmed() + QLatin1Char(' ') +
                (BackEnd() && BackEnd()->Taula && BackEnd()->Taula->RecordCount() > 0
                     ? BackEnd()->Taula->FieldByName(QStringLiteral("U_NOMBRE")).toString().trimmed()
                     : QString());
    DetallNomTerminal->setText(text);
}

// --- Printing page ---

void TZ72MantTerminalMFF::OmpleComboSafates(const QString& parImpressora, const QString& parSafata,
                                          tImpressora& parControls)
{
    fOmplintSafates = true;
    const QStringList safates = DonaSafatesImpressora(parImpressora);
    // Entry 0 is the automatic choice; the trays follow from 1. For "Upper" and "Lower" the list
    // reads 0, "1.Upper", "2.Lower" and stores 0, 1 and 2. The number is a position, so the same
    // one can mean another tray on another printer.
    QStringList noms{QStringLiteral("0.") + Text(kTextSafataDefecte, QStringLiteral("Selección automática"))};
    QStringList valors{QStringLiteral("0")};
    for (int n = 1; n <= safates.size(); ++n) {
        noms << QString::number(n) + QLatin1Char('.') + safates.at(n - 1).trimmed();
        valors << QString::number(n);
    }
    parControls.ComboSafata->SetItems(noms);
    parControls.ComboSafata->SetItemsFitxer(valors);
    // Goes through a number so that "02" finds the entry "2"; empty or non-numeric text becomes 0.
    const QString desada = parSafata.trimmed().isEmpty() ? QStringLiteral("0") : QString::number(parSafata.trimmed().toInt());
    // A stored tray that this printer does not offer shows the automatic choice. The hidden editor
    // keeps its number, so merely looking at the page does not change the record.
    if (!parControls.ComboSafata->SetValorFitxer(desada))
        parControls.ComboSafata->setCurrentIndex(0);
    fOmplintSafates = false;
}

// Fills both printers, the second one even while its frame is hidden, so a derived window that
// shows it finds the list ready.
void TZ72MantTerminalMFF::OmpleTotesSafates()
{
    for (tImpressora* imp : {&Impressora1, &Impressora2})
        OmpleComboSafates(imp->ComboImpressora->ValorFitxer(), imp->EditSafata->TextSenseFormat(), *imp);
}

// Fills the trays on entering the printing page, which is the moment the reading of a record
// postpones them to.
void TZ72MantTerminalMFF::PageControlChange()
{
    TZ72MANTRF::PageControlChange();
    if (PageControl->currentWidget() == TabImpresion)
        OmpleTotesSafates();
    CanviPestanya();
    RefrescaBotonsSegonsPosicio();
}

// --- Initial values ---

void TZ72MantTerminalMFF::PosaValorsInicialsPagina(int parGrup)
{
    if (tZ72CUSMFF_B* b = BackEndTerminals())
        b->PosaValorsInicialsaRegistreActual(parGrup);
}

// Resets the settings of the current page to their initial values, after a question whose default
// answer is No. The list page, a missing table or a missing right to modify stop it before the
// question.
void TZ72MantTerminalMFF::Boto2LinAClick()
{
    tZ72CUSMFF_B* b = BackEndTerminals();
    if (EnEdicioGlobal() || !b || !b->Taula || !PotModificarRegistre())
        return;
    if (MostraMissatge(Text(kPreguntaValorsInicials, QStringLiteral("¿Desea poner los valores iniciales?")),
                       mtConfirmation, mbYes | mbNo, TagDretAccesFinestra, windowTitle(), bdNo) != mrYes)
        return;
    // Anything typed and not saved yet is saved first, so the reset starts from the stored row.
    if (fEstat == etModificant && GravaModificacions(false, false) != mrYes)
        return;
    // Taken after any pending save and before the reset, so the comparison below tells which
    // settings the reset itself has changed.
    const QString idiomaAbans = Idioma->ValorCampAFitxer();
    const QString iconesAbans = EditIcones->TextSenseFormat();
    const int pagina = PageControl->currentIndex();
    try {
        // The printing page resets the printing group and page 2 the devices group; any other page
        // resets everything.
        PosaValorsInicialsPagina(pagina == 1 ? gvuImpressio : pagina == 2 ? gvuDispositius : gvuTots);
    } catch (const Exception& e) {
        // On failure the message is shown and the method ends before the record is read again or
        // the session touched.
        MostraMissatge(e.message(), mtWarning, mbOK, TagDretAccesFinestra, windowTitle(), bdAceptar);
        return;
    }
    // The back end has changed the row directly, so the editors still hold the old values until
    // Mou reads the current record again. The comparisons below need the new values.
    tZ72UsuarisMFF_B::RefrescaUsuariActiuSiCal(Codi->TextSenseFormat());
    if (Mou(t40MRM_RegActual))
        SetPosicio(poMRBotons);
    if (!EsRegistreUsuariActiu())
        return;
    tZ72HooksSessio& h = HooksSessio();
    // The language library is reopened and the icons reloaded only when their values differ from
    // before. Colours are applied last and without comparing.
    if (Idioma->ValorCampAFitxer() != idiomaAbans && h.ObraLlibreriaIdioma)
        h.ObraLlibreriaIdioma(GLOB().Programa2B(), qMax(1, Idioma->ValorCampAFitxer().toInt()));
    if (EditIcones->TextSenseFormat() != iconesAbans && h.CarregaIconesiShortCuts)
        h.CarregaIconesiShortCuts(EditIcones->TextSenseFormat());
    AplicaColorsSiUsuariActiu();
}

// --- Bar settings ---

void TZ72MantTerminalMFF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72MANTRF::PreparaModificacions(m);
    const bool llista = EnEdicioGlobal();
    const bool mant = PageControl->currentWidget() == Mant;
    const bool impressio = PageControl->currentWidget() == TabImpresion;
    const bool registre = HiHaRegistre();
    const bool potModificar = TeDretModificar();
    const bool supervisor = ExisteixGLOB() && GLOB().EsSupervisorReal();

    // The code can be typed only in the empty state. With a record on show it stays fixed, so a
    // user cannot be renamed from here.
    m[tModCodi].pEnabled = fEstat == etBuit;
    m[tBotoConfig].pEnabled = llista;
    if (!llista) {
        m[tBoto2LinA].pVisible = true;
        // The reset is offered only from the button bar, so it cannot be pressed in the middle of
        // typing.
        m[tBoto2LinA].pEnabled = potModificar && registre && fPosicio == poMRBotons;
        m[tBoto2LinA].pTag = kTextValorsInicials;
        m[tBotoF4].pTipusImatge = tBoto_F4;
        m[tBotoF4].pTag = 5008;
        m[tBotoF4].pEnabled = false;
    }
    // Previous and next make no sense for a user held to a single row.
    if (!supervisor) {
        m[tBotoANT].pEnabled = false;
        m[tBotoSIG].pEnabled = false;
    }
    // The INI button changes its role with its picture. Only in this role is the right to modify
    // required, and a button the base class has disabled stays disabled.
    if (m[tBotoINI].pTipusImatge == tBoto_INI_Primer)
        m[tBotoINI].pEnabled = m[tBotoINI].pEnabled && potModificar;
    if (mant && fPosicio == poMRBotons)
        m[tBotoFIN].pEnabled = false;
    // On the main page a record is required; on the printing page the button is always on, as it
    // is also the way out by keyboard.
    m[tBotoINT].pEnabled = (mant && registre) || impressio;
}

// Enables the controls the base class does not manage. All of them follow the right to modify, and
// those of the main page also need a record.
void TZ72MantTerminalMFF::AplicaModificacions(const tModificacionsAFerAControls& parModificacions)
{
    TZ72MANTRF::AplicaModificacions(parModificacions);
    const bool potModificar = TeDretModificar();
    const bool registre = HiHaRegistre();
    // The caption keeps a readable text while the language has none.
    if (!EnEdicioGlobal())
        tZ72TextosFinestra::AplicaA(Boto2LinA, Text(kTextValorsInicials, kDefecteValorsInicials));
    for (QPushButton* b : {BotoCTCA, BotoCFCA, BotoCTCI, BotoCFCI})
        b->setEnabled(potModificar && registre);
    Idioma->setEnabled(potModificar && registre);
    CanviData->setEnabled(potModificar && registre);
    for (QToolButton* b : SpeedButton)
        b->setEnabled(potModificar && registre);
    // Only the right is tested here: disabling the whole page below already locks the trays when
    // there is no record or the list is in use.
    for (tImpressora* imp : {&Impressora1, &Impressora2})
        imp->ComboSafata->setEnabled(potModificar);
    TabImpresion->setEnabled(registre && !EnEdicioGlobal());
}

// --- Keys and mouse ---

bool TZ72MantTerminalMFF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // The press is consumed even on a disabled button, so the button never toggles by itself.
        // Left chooses the key; right or middle opens the choice of icon.
        for (int k = 5; k <= 12; ++k) {
            if (watched != BotoTecla(k))
                continue;
            auto* ratoli = static_cast<QMouseEvent*>(e);
            if (!BotoTecla(k)->isEnabled())
                return true;
            if (ratoli->button() == Qt::RightButton || ratoli->button() == Qt::MiddleButton)
                ConfiguraIconaTecla(k);
            else if (ratoli->button() == Qt::LeftButton)
                TriaTecla(k);
            return true;
        }
    } else if (e->type() == QEvent::MouseButtonRelease || e->type() == QEvent::MouseButtonDblClick) {
        // Release and double click are consumed too. Qt delivers the second press of a fast pair
        // as a double click, so two quick clicks toggle the key only once.
        for (QToolButton* b : SpeedButton)
            if (watched == b)
                return true;
    } else if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Backspace on this button goes back to the last check box of the first printer, and only
        // on the printing page; elsewhere the base class decides.
        if (watched == BotoINT && tecla == Qt::Key_Backspace && PageControl->currentWidget() == TabImpresion) {
            Impressora1.CheckColor->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        // Enter on the colour check box, the last control of the frame, presses BotoINT. With the
        // button disabled the key is still consumed and has no effect.
        if ((watched == Impressora1.CheckColor || watched == Impressora2.CheckColor) &&
            (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            if (BotoINT->isEnabled())
                BotoINT->click();
            return true;
        }
    }
    return TZ72MANTRF::eventFilter(watched, e);
}

// When set, this takes the place of the standard window: MostraMantenimentTerminals calls it and
// opens nothing itself, so a program can show a window of its own.
std::function<void()> OnMostraMantenimentTerminals;

void MostraMantenimentTerminals()
{
    if (OnMostraMantenimentTerminals) {
        OnMostraMantenimentTerminals();
        return;
    }
    ObreFinestraMDI(MantTerminalMFF, OperacioMantenimentTerminals);
}
