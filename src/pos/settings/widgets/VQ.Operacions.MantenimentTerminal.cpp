/*
 * Adds a printing page section and a point-of-sale page to the base terminal window, and keeps one
 * user's formats, trays, printers, devices and keyboard kind. Constant tables describe the rows;
 * the constructor turns them into controls and stores those in FilesDocuments and
 * FilesDispositius, which the later code walks. When a row is read, the lists are refilled first
 * and the stored values chosen afterwards, with fOmplint raised so that the change handlers stay
 * quiet. Focus changes record the last relevant control in ComboEnUs, and the bar methods use it,
 * or the current focus, to decide which row a button acts on. Card reader settings travel apart
 * from the rest: they are encrypted, and written after the base has handled the save.
 */
#include "VQ.Operacions.MantenimentTerminal.h"
#include "VQ.Operacions.TPT.Disseny.h"

#include "KD.Defs.CombosFormats.h"
#include "Llistats.GeneradorF.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"
#include "VQ.Operacions.MantenimentTerminal.Dialegs.h"
#include "VQ.Operacions.MantenimentTerminal_B.h"
#include "Z72.Controls.Base.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Controls.Edit.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.PageControl.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.Taula.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Llistats.Documents.h"
#include "Z72.Operacions.IdentificaUsuari_B.h"
#include "Z72.Operacions.MantenimentUsuaris_B.h"
#include "Z72.Operacions.UsuarisValors.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.CaixoEfectiu.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.TPV.Dispositius.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Secrets.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>

TVQMantTerminalMF* VQMantTerminalMF = nullptr;
// When set, this replaces the message and the pick list of Boto2LinCClick. It receives the shown
// user's code with its spaces removed, and a blank answer cancels the copy.
std::function<QString(const QString&)> TVQMantTerminalMF::OnTriaUsuariOrigen;

namespace {

// The literals hold accented Spanish text such as "Báscula", so they must be decoded as UTF-8; a
// Latin-1 conversion would garble them.
QString L(const char* text) { return QString::fromUtf8(text); }
QString T(int id, const QString& defecte) { return tZ72TextosFinestra::Text(id, defecte); }

constexpr TColor kColorMarcs = 0x00EA7500;
constexpr int kOperacioTerminal = 1021;

// Where a document row of the printing page stores its choice.
struct DefFilaDocument {
    // Becomes the combo's object name, and with "Label" before it the label's name.
    // NotificacioLecturaRegistre tests for "ComboEla2", so a change here must be made there too.
    const char* combo;
    const char* sufix;  // "VECP": U_FMTVECP, U_FVECP_I, U_FVECP_B; kitchen rows: "ELA1" (format only)
    // Comma-separated group codes handed to DonaFormatsGrup; a row such as ComboTPVA names two,
    // "KDVECA,KDVTCA".
    const char* grups;
    int etiqueta;
    const char* etiquetaDefecte;
    int textTipus;  // caption of the kind for a new format (0: the label and the page's caption)
    const char* textTipusDefecte;
};

const DefFilaDocument kFilesVenda[] = {
    {"ComboDocumentPressupostosV", "VECP", "KDVECP", 24612, "Presup.", 24629, "Presupuestos"},
    {"ComboDocumentComandesV", "VECC", "KDVECC", 24613, "Pedidos", 24630, "Pedidos"},
    {"ComboDocumentAlbaransV", "VECA", "KDVECA", 24614, "Albaranes", 24631, "Albaranes"},
    {"ComboDocumentFacturesV", "VECF", "KDVECF", 24615, "Facturas", 24632, "Facturas"},
    {"ComboDocumentRebutsV", "CBRR", "KDCBIR", 24616, "Recibos", 24633, "Recibos"},
};
// These rows have no text of their own for a new format (0), so creaFiles stores the label's id
// with a minus sign and NouFormat composes the caption from the label and the page's name.
const DefFilaDocument kFilesTPV[] = {
    {"ComboTiqV", "VETK", "KDVETK", 56405, "Facturas S.", 0, ""},
    {"ComboTPVA", "VTCA", "KDVECA,KDVTCA", 56406, "Albaranes", 0, ""},
    {"ComboTPVF", "VTCF", "KDVECF,KDVTCF", 56407, "Facturas", 0, ""},
    {"ComboTPVM", "TPMC", "KDTPMC", 56408, "Movimientos", 0, ""},
    {"ComboTPVX", "TPVX", "KDTPVX", 56409, "X", 0, ""},
    {"ComboTPVZ", "TPVZ", "KDTPVZ", 56410, "Z", 0, ""},
};
const DefFilaDocument kFilesElaboracio[] = {
    {"ComboEla1", "ELA1", "KDELA1", 56401, "Elaboración 1 (Cocina)", 56401, "Elaboración 1 (Cocina)"},
    {"ComboEla2", "ELA2", "KDELA2", 56402, "Elaboración 2 (Bodega)", 56402, "Elaboración 2 (Bodega)"},
    {"ComboEla3", "ELA3", "KDELA3", 56403, "Elaboración 3", 56403, "Elaboración 3"},
};

// A row with a null port is a card row: it goes into the other frame, has no port combo, and its
// configuration is stored encrypted instead of being bound to a column.
struct DefFilaDispositiu {
    char lletra;
    // The first letter must equal lletra. EsborraDispositiuFila and EditaEscapesDispositiu take
    // the kind from the first character of the combo's object name, so "CComboCalaix" stands for
    // kind 'C'.
    const char* combo;
    const char* port;
    const char* cfg;
    // Start of the column names: "U_CAJ" gives U_CAJ_COD, U_CAJ_POR and U_CAJ_CFG. EsPasarela and
    // EsBasculaXarxa also recognise their rows by this text, so it can't be changed on its own.
    const char* prefix;
    int etiqueta;
    const char* etiquetaDefecte;
};
const DefFilaDispositiu kDispositius[] = {
    {'C', "CComboCalaix", "CPortCa", "EditCfgCa", "U_CAJ", 56432, "Cajón Portamonedas"},
    {'V', "VComboVisor", "CPortVi", "EditCfgVi", "U_VIS", 56433, "Visor"},
    {'E', "EComboLectorCB", "CPortLCB", "EditCfgLCB", "U_LCB", 56434, "Lector Códigos de Barras"},
    {'B', "BComboBascula", "CPortBa", "EditCfgBa", "U_BAS", 56435, "Báscula Electrónica"},
    {'T', "TComboLectorTC", nullptr, "EditCfgLTC", "U_LTC", 56436, "&Crédito /  Débito"},
    {'F', "FComboLectorTF", nullptr, "EditCfgLTF", "U_LTF", 56414, "&Fidelización"},
};

tZ72Label* NovaEtiqueta(QWidget* pare, const QString& nom, const QRect& g)
{
    auto* l = new tZ72Label(pare);
    l->setObjectName(nom);
    l->setGeometry(g);
    return l;
}

// The height in g is ignored; the combo takes the one it asks for itself. An empty camp leaves the
// combo without a table column, as with the cash drawer combos.
tZ72ComboBox* NouCombo(QWidget* pare, const QString& nom, const QString& camp, const QRect& g)
{
    auto* c = new tZ72ComboBox(pare);
    c->setObjectName(nom);
    c->CampTaula = camp;
    c->setGeometry(g.x(), g.y(), g.width(), c->sizeHint().height());
    c->setMaxVisibleItems(15);
    return c;
}

// The length is set twice on purpose: once as the typing limit and once as the field length the
// edit carries. As with the combos, g gives no height, and an empty camp means that no column is
// attached.
tZ72Edit* NouEdit(QWidget* pare, const QString& nom, const QString& camp, int longitud, tZ72TipusDada tipus,
                  const QRect& g)
{
    auto* e = new tZ72Edit(pare);
    e->setObjectName(nom);
    e->CampTaula = camp;
    e->SetTipus(tipus);
    e->SetMaxLength(longitud);
    e->Longitud = longitud;
    e->setGeometry(g.x(), g.y(), g.width(), e->height());
    return e;
}

tZ72Marc* NouMarc(QWidget* pare, const QString& nom, const QRect& g)
{
    auto* m = new tZ72Marc(pare);
    m->setObjectName(nom);
    m->setGeometry(g);
    m->SetColorMarc(kColorMarcs);
    return m;
}

// The connection of the common report lists, or the common one while that is not open.
dal::Connection* ConnexioFormats(tZ72DadesDeThread& parDades)
{
    // Listing, designing and deleting formats all take their connection from here, so that they
    // work on the same DOCUMENTOS table.
    dal::Connection* c = parDades.ConnexioComuLlistats();
    return c && c->Connected() ? c : &parDades.ConnexioComu();
}

// The user formats of the module (group letters + name), as the format combos list them; read
// on the connection of the common report lists, or the common one where there is none.
QStringList FormatsUsuari()
{
    // Stays empty when there is no global object, no main thread data, or the query fails to open;
    // the combos are then filled without user formats.
    QStringList cache;
    tZ72DadesDeThread* dades = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
    if (!dades)
        return cache;
    dal::Connection* connexio = ConnexioFormats(*dades);
    // If Programa2() gave "KD", the prefix would be "KD_FMT_" and a group "KD_FMT_VECP" with the
    // name "Mine" would yield the entry "VECPMine". The four letters and the name have no
    // separator, and DissenyaFormat splits them by position.
    const QString prefix = GLOB().Programa2() + L("_FMT_");
    dal::Query q(*connexio, L("SELECT D_GRUPO,D_NOMBRE FROM DOCUMENTOS WHERE (D_GRUPO LIKE :PATRO) ORDER BY D_NOMBRE"));
    q.SetParam(L("PATRO"), prefix + L("%"));
    if (q.Open())
        for (; !q.Eof(); q.Next()) {
            const QString grup = q.Value(0).toString().trimmed();
            // In LIKE the underscore matches any single character, so the query may return groups
            // that don't really begin with the prefix; this exact test drops them.
            if (grup.startsWith(prefix))
                cache << grup.mid(prefix.size(), 4) + q.Value(1).toString().trimmed();
        }
    // Replaces the query's order by name with an order by the whole entry, that is by group
    // letters first and by name within them.
    cache.sort();
    return cache;
}

}  // namespace

TVQMantTerminalMF::TVQMantTerminalMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72MantTerminalMFF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(L("VQMantTerminalMF"));
    // The framework's references follow this window (the main window tells it of key changes).
    MantTerminalMFF = this;
    // The controls are made during construction so that they exist before FormCreate fills them
    // and before any row is read into them.
    CreaPaginaImpressio();
    CreaPaginaTPV();
    // The initial-values button of the framework, and on the keyboard kind the layout restore.
    disconnect(Boto2LinA, &QAbstractButton::clicked, this, nullptr);
    // The disconnect above removes the base's own slot; without it one click would run two
    // actions. The choice is made at click time, because the page, the last used control and the
    // keyboard kind can all change while the window is open.
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] {
        if (PaginaTPVActiva() && ComboEnUs == ComboTipusTPV && ComboTipusTPV->ValorFitxer() != QLatin1String("N"))
            Boto2LinAClickTPV();
        else
            Boto2LinAClick();
    });
    connect(Boto2LinB, &QAbstractButton::clicked, this, [this] { Boto2LinBClick(); });
    connect(Boto2LinC, &QAbstractButton::clicked, this, [this] { Boto2LinCClick(); });
    // The format and device controls remember the last one that took the focus.
    fConnexioFocus = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ara) {
        // Focus that leaves the application arrives as null, and focus in another window or dialog
        // isn't a child of this one. In both cases ComboEnUs keeps its value, so the bar still
        // knows its control on return.
        if (!ara || !isAncestorOf(ara))
            return;
        if (ara == ComboTipusTPV || ara == CPortIT || ara == CPortI1 || ara == CPortI2 || ara == CPortI3) {
            ComboEnUs = ara;
        } else if (tFilaDocument* f = FilaDeControl(ara)) {
            // The number and tray edits of a document row don't replace the remembered control;
            // just the format combo does.
            if (ara == f->Format)
                ComboEnUs = ara;
        } else {
            // Focus on a row's port or configuration records the row's device combo, so the edit
            // button works from any of the three controls.
            for (tFilaDispositiu& d : FilesDispositius)
                if (ara == d.Dispositiu || ara == d.Port || ara == d.Configuracio)
                    ComboEnUs = d.Dispositiu;
        }
        // Which buttons are enabled depends on the control with the focus, so the bar is worked
        // out again after each move inside the window.
        RefrescaBotonsSegonsPosicio();
    });
}

TVQMantTerminalMF::~TVQMantTerminalMF()
{
    // The children go after this part of the window: their focus changes must not reach it.
    disconnect(fConnexioFocus);
    // Clears the framework's pointer only while it still refers to this window, so that another
    // window that has taken it over keeps its reference.
    if (MantTerminalMFF == this)
        MantTerminalMFF = nullptr;
}

void TVQMantTerminalMF::CreaPaginaImpressio()
{
    // The two printers leave room for the document rows on their right.
    Impressora1.Marc->resize(560, Impressora1.Marc->height());
    Impressora2.Marc->resize(560, Impressora2.Marc->height());
    Impressora2.Marc->show();
    DetallNomTerminal->resize(560, DetallNomTerminal->height());

    auto creaFiles = [this](tZ72Marc* marc, const auto& defs, bool ambImpressora, int maxImpressora) {
        // Rows start below the headings at 20 and go down in steps of 28. The six point-of-sale
        // rows fall at 40, 68, 96, 124, 152 and 180, and the last ends near 204 in a frame 214
        // high, so one more row needs a taller frame.
        int y = 40;
        for (const DefFilaDocument& d : defs) {
            tFilaDocument f;
            const QString sufix = QString::fromLatin1(d.sufix);
            // The kitchen rows have no printer or tray: their longer labels take that room.
            const int ampleEtiqueta = ambImpressora ? 86 : 160;
            f.Etiqueta = NovaEtiqueta(marc, L("Label") + QString::fromLatin1(d.combo), QRect(8, y + 3, ampleEtiqueta, 20));
            fTextosVQ.Afegeix(f.Etiqueta, d.etiqueta, QString::fromUtf8(d.etiquetaDefecte));
            f.Format = NouCombo(marc, QString::fromLatin1(d.combo), L("U_FMT") + sufix,
                                QRect(ampleEtiqueta + 10, y, ambImpressora ? 220 : 226, 24));
            if (ambImpressora) {
                f.NumImpressora = NouEdit(marc, L("NumImpressora") + sufix, L("U_F") + sufix + L("_I"), 1,
                                          tNumericPositiu, QRect(322, y, 28, 24));
                // The printer number goes from 0 to the frame's own limit: 2 for the sales
                // documents and 3 for the point of sale, whose third printer is chosen on this
                // same page. Kitchen rows get neither this edit nor the tray one, so code that
                // uses them tests the pointer first.
                f.NumImpressora->Minim = 0;
                f.NumImpressora->Maxim = maxImpressora;
                f.Safata = NouEdit(marc, L("Safata") + sufix, L("U_F") + sufix + L("_B"), 2, tNumericPositiu,
                                   QRect(356, y, 40, 24));
            }
            f.Grups = QString::fromLatin1(d.grups);
            // The sign carries the meaning. VECP keeps 24629 and its own text, while VETK ends up
            // as -56405, which NouFormat reads as the label "Facturas S." followed by the page
            // caption "TPV".
            f.TextTipus = d.textTipus ? d.textTipus : d.etiqueta;
            f.TextTipusDefecte = QString::fromUtf8(d.textTipus ? d.textTipusDefecte : d.etiquetaDefecte);
            if (!d.textTipus)
                f.TextTipus = -d.etiqueta;  // the label followed by the page's caption
            // Filling a list also changes its index; fOmplint holds the bar refresh back until the
            // user makes a real choice.
            connect(f.Format, &QComboBox::currentIndexChanged, this, [this] {
                if (!fOmplint)
                    RefrescaBotonsSegonsPosicio();
            });
            // FilaDeControl later hands out addresses inside this list, so rows must not be added
            // or removed once the pages are built.
            FilesDocuments << f;
            y += 28;
        }
        if (ambImpressora) {
            auto capcalera = [&](const QString& nom, int x, int id, const char* defecte) {
                auto* l = NovaEtiqueta(marc, nom, QRect(x, 20, 60, 18));
                fTextosVQ.Afegeix(l, id, QString::fromUtf8(defecte));
            };
            capcalera(L("LabelImpressora") + marc->objectName(), 96, 24602, "Impresora");
            capcalera(L("LabelNum") + marc->objectName(), 322, 24603, "Núm");
            capcalera(L("LabelBan") + marc->objectName(), 356, 24604, "Ban");
        }
    };
    MarcDocumentsVenda = NouMarc(TabImpresion, L("MarcDocumentsOrdresTreballVenda"), QRect(576, 8, 406, 186));
    fTextosVQ.Afegeix(MarcDocumentsVenda, 56411, L("Documentos de Ventas"));
    creaFiles(MarcDocumentsVenda, kFilesVenda, true, 2);
    MarcDocumentsTPV = NouMarc(TabImpresion, L("MarcDocumentsTPV"), QRect(576, 198, 406, 214));
    fTextosVQ.Afegeix(MarcDocumentsTPV, 56404, L("Documentos TPV"));
    creaFiles(MarcDocumentsTPV, kFilesTPV, true, 3);
    MarcElaboracio = NouMarc(TabImpresion, L("MarcElaboracio"), QRect(576, 416, 406, 126));
    fTextosVQ.Afegeix(MarcElaboracio, 56400, L("Documentos de &Elaboración TPV"));
    creaFiles(MarcElaboracio, kFilesElaboracio, false, 0);

    MarcImpressoraTPV = NouMarc(TabImpresion, L("MarcImpressoraTPV"), QRect(8, 452, 560, 154));
    fTextosVQ.Afegeix(MarcImpressoraTPV, 56420, L("Impresora 3 TPV / Impresora Elaboración TPV"));
    // Each entry holds the address of a member pointer, so the loop below can create the combo and
    // store it in its member in one step.
    struct {
        tZ72ComboBox** combo;
        const char* nom;
        const char* camp;
        int text;
        const char* defecte;
    } impressores[] = {
        {&CPortIT, "CPortIT", "U_I_NOMBRE_3", 56421, "Impresora"},
        {&CPortI1, "CPortI1", "U_I_ELA1", 56429, "Impresora Elaboración &1 (Cocina)"},
        {&CPortI2, "CPortI2", "U_I_ELA2", 56430, "Impresora Elaboración &2 (Bodega)"},
        {&CPortI3, "CPortI3", "U_I_ELA3", 56431, "Impresora Elaboración 3"},
    };
    int y = 24;
    for (auto& i : impressores) {
        auto* l = NovaEtiqueta(MarcImpressoraTPV, L("Label") + QString::fromLatin1(i.nom), QRect(8, y + 3, 230, 20));
        fTextosVQ.Afegeix(l, i.text, QString::fromUtf8(i.defecte));
        *i.combo = NouCombo(MarcImpressoraTPV, QString::fromLatin1(i.nom), QString::fromLatin1(i.camp), QRect(240, y, 310, 24));
        // Lets the letter after "&" in a caption, such as the 1 in "Impresora Elaboración &1",
        // move the focus to the combo.
        l->setBuddy(*i.combo);
        y += 30;
    }
}

void TVQMantTerminalMF::CreaPaginaTPV()
{
    TabTPV = new QWidget;
    TabTPV->setObjectName(L("TabTPV"));
    TabTPV->setAutoFillBackground(true);
    // The page goes right after the printing one. Its literal caption is provisional:
    // CarregaIdioma replaces it with the text of the language in use.
    PageControl->insertTab(PageControl->indexOf(TabImpresion) + 1, TabTPV, L("TPV"));

    DescUsuTPV = new QLabel(TabTPV);
    DescUsuTPV->setObjectName(L("DescUsuTPV"));
    DescUsuTPV->setGeometry(8, 8, 800, 26);
    DescUsuTPV->setFont(QFont(FamiliaPantalla(L("QuenterbolixFX8B")), 10));

    auto* marcTeclat = NouMarc(TabTPV, L("MarcTecladoTPV"), QRect(8, 40, 520, 60));
    fTextosVQ.Afegeix(marcTeclat, 56440, L("Teclado TPV"));
    auto* lTipus = NovaEtiqueta(marcTeclat, L("LabelTipusTPV"), QRect(10, 27, 140, 20));
    fTextosVQ.Afegeix(lTipus, 56441, L("Tipo de Teclado"));
    ComboTipusTPV = NouCombo(marcTeclat, L("ComboTipusTPV"), L("U_TIPTPV"), QRect(160, 24, 340, 24));
    // The stored values must keep the order of the texts set in OmpleImpressores: N keyboard, T
    // touch, H horizontal mobile, V vertical mobile. Changing one list alone would store the wrong
    // kind.
    ComboTipusTPV->SetItemsFitxer({L("N"), L("T"), L("H"), L("V")});
    lTipus->setBuddy(ComboTipusTPV);
    connect(ComboTipusTPV, &QComboBox::currentIndexChanged, this, [this] {
        if (!fOmplint)
            RefrescaBotonsSegonsPosicio();
    });

    auto* marcDisp = NouMarc(TabTPV, L("MarcDispositius"), QRect(8, 106, 960, 170));
    fTextosVQ.Afegeix(marcDisp, 56437, L("Otros Dispositivos TPV"));
    auto* lPort = NovaEtiqueta(marcDisp, L("LabelPuerto"), QRect(438, 18, 120, 18));
    fTextosVQ.Afegeix(lPort, 56427, L("Puerto"));
    auto* lCfg = NovaEtiqueta(marcDisp, L("LabelConfiguracio"), QRect(676, 18, 120, 18));
    fTextosVQ.Afegeix(lCfg, 56428, L("Configuración"));
    auto* marcTarja = NouMarc(TabTPV, L("MarcLectorsTarja"), QRect(8, 282, 960, 92));
    fTextosVQ.Afegeix(marcTarja, 56413, L("Lectores de Tarjetas"));

    // Each frame has its own vertical position, and the reference y below picks one by whether the
    // row has a port. Device rows fall at 38, 68, 98 and 128, card rows at 24 and 54.
    int yDisp = 38, yTarja = 24;
    for (const DefFilaDispositiu& d : kDispositius) {
        const bool ambPort = d.port != nullptr;
        QWidget* pare = ambPort ? marcDisp : marcTarja;
        int& y = ambPort ? yDisp : yTarja;
        tFilaDispositiu f;
        f.Lletra = QLatin1Char(d.lletra);
        f.Prefix = QString::fromLatin1(d.prefix);
        f.TextEtiqueta = d.etiqueta;
        f.TextEtiquetaDefecte = QString::fromUtf8(d.etiquetaDefecte);
        f.Etiqueta = NovaEtiqueta(pare, L("Label") + QString::fromLatin1(d.combo), QRect(10, y + 3, 158, 20));
        fTextosVQ.Afegeix(f.Etiqueta, d.etiqueta, f.TextEtiquetaDefecte);
        f.Dispositiu = NouCombo(pare, QString::fromLatin1(d.combo), f.Prefix + L("_COD"), QRect(170, y, 260, 24));
        f.Etiqueta->setBuddy(f.Dispositiu);
        if (ambPort) {
            f.Port = NouCombo(pare, QString::fromLatin1(d.port), f.Prefix + L("_POR"), QRect(438, y, 230, 24));
            f.Configuracio = NouEdit(pare, QString::fromLatin1(d.cfg), f.Prefix + L("_CFG"), 20, tCaracter,
                                     QRect(676, y, 200, 24));
        } else {
            // The gateway settings hold keys: masked on screen, stored encrypted (never bound).
            f.Configuracio = NouEdit(pare, QString::fromLatin1(d.cfg), QString(), d.lletra == 'T' ? 60 : 100, tCaracter,
                                     QRect(438, y, 438, 24));
            // This edit isn't bound to a column, so typing in it has to start the modification by
            // hand. textEdited fires for typing and not for setText, so loading the decrypted
            // value doesn't mark the row as changed.
            connect(f.Configuracio, &QLineEdit::textEdited, this, [this] {
                if (fEstat == etMostra && TeDretModificar())
                    SetEstat(etModificant);
            });
        }
        FilesDispositius << f;
        y += 30;
    }
    // The handlers are connected in a second pass and capture the index: in the loop above, f is a
    // local copy and the list is still growing, so a reference to either would not last.
    for (int i = 0; i < FilesDispositius.size(); ++i) {
        tZ72ComboBox* combo = FilesDispositius[i].Dispositiu;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i] {
            if (fOmplint)
                return;
            // The port step is called here as well because the device step may leave the port
            // index as it was; no port signal would then come, and the configuration would not be
            // brought into line.
            CanviDispositiu(FilesDispositius[i]);
            if (FilesDispositius[i].Port)
                CanviPort(FilesDispositius[i]);
        });
        if (tZ72ComboBox* port = FilesDispositius[i].Port)
            connect(port, &QComboBox::currentIndexChanged, this, [this, i] {
                if (!fOmplint)
                    CanviPort(FilesDispositius[i]);
            });
    }

    auto* marcCaixo = NouMarc(TabTPV, L("MarcCaixaEfectiu"), QRect(8, 380, 960, 60));
    auto* lCaixo = NovaEtiqueta(marcCaixo, L("LabelCaixaEfectiu"), QRect(10, 27, 158, 20));
    fTextosVQ.Afegeix(lCaixo, 56412, L("Cajón Gestión Efectivo"));
    CComboCaixaEfectiu = NouCombo(marcCaixo, L("CComboCaixaEfectiu"), QString(), QRect(170, 24, 260, 24));
    CPortCaEf = NouCombo(marcCaixo, L("CPortCaEf"), QString(), QRect(438, 24, 230, 24));
    EditCfgCaEf = NouEdit(marcCaixo, L("EditCfgCaEf"), QString(), 20, tCaracter, QRect(676, 24, 200, 24));
    // These three only show something; NotificacioLecturaRegistre puts the machine's name in the
    // first one, and the user can't change any of them.
    for (QWidget* w : {static_cast<QWidget*>(CComboCaixaEfectiu), static_cast<QWidget*>(CPortCaEf),
                       static_cast<QWidget*>(EditCfgCaEf)})
        w->setEnabled(false);
}

void TVQMantTerminalMF::FormCreate()
{
    TZ72MantTerminalMFF::FormCreate();
    // The lists must be full before CarregaIdioma runs at the end, since it refreshes the
    // translated entries only if CPortIT already has some.
    OmpleImpressores();
    OmpleCombosFormats();
    fLlistaTarjaCredit.clear();
    fLlistaTarjaFidelitzacio.clear();
    for (tFilaDispositiu& f : FilesDispositius)
        OmpleComboDispositius(f);
    CarregaIdioma();
}

void TVQMantTerminalMF::OmpleCombosFormats()
{
    const QStringList usuari = FormatsUsuari();
    // The earlier state of the flag is kept and put back, because NotificacioLecturaRegistre calls
    // this in the middle of its own fill and still needs the handlers quiet afterwards.
    const bool omplint = fOmplint;
    fOmplint = true;
    for (tFilaDocument& f : FilesDocuments) {
        // The choice is remembered by value and not by position, since new or deleted formats move
        // the entries. If the value is no longer in the list, the first entry is taken.
        const QString valor = f.Format->ValorFitxer();
        f.Cache = usuari;
        DonaFormatsGrup(f.Format, f.Grups, f.Cache, GLOB().ThreadPrincipal.get());
        if (!f.Format->SetValorFitxer(valor))
            f.Format->setCurrentIndex(0);
    }
    fOmplint = omplint;
}

// Texts and stored values are set as two parallel lists, so an entry added to one needs its
// partner in the other. The method leaves fOmplint false on return, so a caller that is filling
// under the flag must raise it again.
void TVQMantTerminalMF::OmpleImpressores()
{
    fOmplint = true;
    const QStringList instal = DonaImpressoresInstallades();
    CPortIT->SetItems(QStringList{T(1431, L("Impresora predeterminada del sistema"))} + instal);
    // The first entry stores an empty value, shown here as the system's default printer and in the
    // three kitchen combos below as none.
    CPortIT->SetItemsFitxer(QStringList{QString()} + instal);
    for (tZ72ComboBox* c : {CPortI1, CPortI2, CPortI3}) {
        c->SetItems(QStringList{T(56442, L("Ninguno"))} + instal);
        c->SetItemsFitxer(QStringList{QString()} + instal);
    }
    // The positions matter: 0 is blank, 1 to 3 are LPT1 to LPT3, 4 to 12 are COM1 to COM9, and
    // installed printers start at 13. CanviDispositiu picks COM1 by its position, 4, so nothing
    // may be inserted before it.
    QStringList textos{QString()}, valors{QString()};
    for (int i = 1; i <= 3; ++i) {
        textos << L("LPT%1 ").arg(i) + T(56457, L("(puerto)"));
        valors << L("LPT%1").arg(i);
    }
    for (int i = 1; i <= 9; ++i) {
        textos << L("COM%1 ").arg(i) + T(56457, L("(puerto)"));
        valors << L("COM%1").arg(i);
    }
    for (const tFilaDispositiu& f : FilesDispositius)
        if (f.Port) {
            f.Port->SetItems(textos + instal);
            f.Port->SetItemsFitxer(valors + instal);
        }
    ComboTipusTPV->SetItems({T(56452, L("Teclado")), T(56453, L("Táctil")), T(56454, L("Dispositivo móvil horizontal")),
                             T(56455, L("Dispositivo móvil vertical"))});
    fOmplint = false;
}

// Builds the list in a fixed order: none, then the gateways for the two card kinds, then the
// devices for every kind but 'F'. The first entry ends up selected, so the caller must choose the
// stored device again.
void TVQMantTerminalMF::OmpleComboDispositius(tFilaDispositiu& parFila)
{
    tVQEntradesCombo e;
    e.Textos << T(56442, L("Ninguno"));
    // "None" is stored as one space and not as an empty text, so code that tests for it trims the
    // value or looks at index 0.
    e.Valors << L(" ");
    if (parFila.Lletra == u'T' || parFila.Lletra == u'F') {
        // The gateway values are kept apart because EsPasarela tells a gateway from an ordinary
        // reader by looking the chosen value up in these lists.
        const tVQEntradesCombo p = PasarelesTarja(parFila.Lletra == u'F');
        (parFila.Lletra == u'T' ? fLlistaTarjaCredit : fLlistaTarjaFidelitzacio) = p.Valors;
        e.Textos << p.Textos;
        e.Valors << p.Valors;
    }
    if (parFila.Lletra != u'F' && GLOB().ThreadPrincipal)
        AfegeixDispositius(e, parFila.Lletra, GLOB().ThreadPrincipal->ConnexioComu(),
                           FitxerModelsDispositius(GLOB().Programa2B()));
    fOmplint = true;
    parFila.Dispositiu->SetItems(e.Textos);
    parFila.Dispositiu->SetItemsFitxer(e.Valors);
    parFila.Dispositiu->setCurrentIndex(0);
    fOmplint = false;
}

TVQMantTerminalMF::tFilaDispositiu* TVQMantTerminalMF::FilaDispositiu(QChar parLletra)
{
    for (tFilaDispositiu& f : FilesDispositius)
        if (f.Lletra == parLletra)
            return &f;
    return nullptr;
}

TVQMantTerminalMF::tFilaDocument* TVQMantTerminalMF::FilaDeControl(const QWidget* parControl)
{
    // The null test matters when nothing has the focus: a null control must not be taken for an
    // edit that a kitchen row lacks.
    for (tFilaDocument& f : FilesDocuments)
        if (parControl && (parControl == f.Format || parControl == f.NumImpressora || parControl == f.Safata))
            return &f;
    return nullptr;
}

bool TVQMantTerminalMF::EsPasarela(const tFilaDispositiu& f) const
{
    // Only the two card rows can hold a gateway. The answer relies on the lists that
    // OmpleComboDispositius keeps, so before the first fill no value counts as one.
    const QString valor = f.Dispositiu->ValorFitxer();
    if (f.Prefix == QLatin1String("U_LTC"))
        return fLlistaTarjaCredit.contains(valor);
    if (f.Prefix == QLatin1String("U_LTF"))
        return fLlistaTarjaFidelitzacio.contains(valor);
    return false;
}

bool TVQMantTerminalMF::EsBasculaXarxa(const tFilaDispositiu& f) const
{
    // The scale is recognised by its shown text in upper case and not by the stored value; the
    // blank value of "none" is ruled out first.
    return f.Prefix == QLatin1String("U_BAS") && !f.Dispositiu->ValorFitxer().trimmed().isEmpty()
           && tZ72Bascula::EsBasculaTCPIP(f.Dispositiu->currentText().toUpper());
}

void TVQMantTerminalMF::CanviDispositiu(tFilaDispositiu& f)
{
    // A network scale uses no serial port, so the port goes to the blank entry while the
    // configuration stays as it is.
    if (EsBasculaXarxa(f)) {
        if (f.Port)
            f.Port->setCurrentIndex(0);
    } else if (EsPasarela(f)) {
        f.Configuracio->setEchoMode(QLineEdit::Password);
    } else if (f.Dispositiu->currentIndex() <= 0) {
        // With no device, the port loses its selection and the configuration is emptied, so that
        // no settings of the former device remain to be saved.
        if (f.Port)
            f.Port->setCurrentIndex(-1);
        f.Configuracio->clear();
    }
    // A card row that has left a gateway for a plain reader or for none shows its text normally
    // again.
    if (f.Port == nullptr && !EsPasarela(f))
        f.Configuracio->setEchoMode(QLineEdit::Normal);
    // The refresh has to come before the test below, which reads whether the port is enabled, and
    // that is decided in AplicaModificacions.
    if (PaginaTPVActiva())
        RefrescaBotonsSegonsPosicio();
    // A newly chosen device that needs a port gets entry 4, COM1. That change fires the port's own
    // handler, and CanviPort then fills in the default configuration if the edit is blank.
    if (f.Port && f.Port->isEnabled() && f.Port->currentIndex() <= 0)
        f.Port->setCurrentIndex(4);
}

void TVQMantTerminalMF::CanviPort(tFilaDispositiu& f)
{
    // The bar is refreshed first because the enabled state of the configuration depends on the
    // port just chosen. A disabled edit is then emptied; an enabled blank one gets the default,
    // except for a network scale, and text already typed is kept.
    RefrescaBotonsSegonsPosicio();
    if (!f.Configuracio->isEnabled())
        f.Configuracio->clear();
    else if (f.Configuracio->text().trimmed().isEmpty() && !EsBasculaXarxa(f))
        f.Configuracio->setText(QString::fromLatin1(ConfiguracioPortDefecte));
}

bool TVQMantTerminalMF::PaginaTPVActiva() const { return PageControl->currentWidget() == TabTPV; }
bool TVQMantTerminalMF::PaginaImpressioActiva() const { return PageControl->currentWidget() == TabImpresion; }
// A row being added doesn't count, so the point-of-sale page stays disabled for a new user until
// the window is back to showing or modifying a row.
bool TVQMantTerminalMF::HiHaFila() const { return fEstat == etMostra || fEstat == etModificant; }

bool TVQMantTerminalMF::EsPestanyaDades()
{
    return TZ72MantTerminalMFF::EsPestanyaDades() || PageControl->currentWidget() == TabTPV;
}

void TVQMantTerminalMF::CanviPestanya()
{
    if (PaginaTPVActiva()) {
        // PreparaModificacions raises the flag when it prepares the bar on this page, and
        // BotoFINClick reads it to decide whether to reload the devices.
        CanviadaConfiguracioTPV = false;
        // A filled combo holds at least the "none" entry, so a count of 0 means that the lists
        // have not been filled yet.
        if (FilesDispositius.first().Dispositiu->count() == 0)
            for (tFilaDispositiu& f : FilesDispositius)
                OmpleComboDispositius(f);
        // Card rows pass through the device step on entry so that the mask of their setting agrees
        // with the selected device.
        for (tFilaDispositiu& f : FilesDispositius)
            if (!f.Port)
                CanviDispositiu(f);
    }
}

// --- Reading and saving ---

void TVQMantTerminalMF::NotificacioLecturaRegistre()
{
    // Without the flag, each selection made below would run the device handlers, which put default
    // ports and configurations over the stored values.
    fOmplint = true;
    TZ72MantTerminalMFF::NotificacioLecturaRegistre();
    tZ72Taula* taula = BackEnd() ? BackEnd()->Taula.get() : nullptr;
    // Gives an empty text when there is no table, no row, or no such column, so a missing column
    // reads like a blank field.
    auto valor = [taula](const QString& camp) {
        return taula && taula->RecordCount() > 0 && taula->FieldIndex(camp) >= 0 ? taula->FieldByName(camp).toString()
                                                                                 : QString();
    };
    // The lists are read afresh with each row: another window may have added formats.
    OmpleCombosFormats();
    fOmplint = true;
    // A stored format no longer offered shows the first entry; the second kitchen format its second.
    for (tFilaDocument& f : FilesDocuments)
        if (!f.Format->SetValorFitxer(valor(f.Format->CampTaula).trimmed()))
            f.Format->setCurrentIndex(f.Format->objectName() == QLatin1String("ComboEla2") && f.Format->count() > 1 ? 1 : 0);
    for (tFilaDispositiu& f : FilesDispositius) {
        // The blank code is tested apart because it has been trimmed, while the "none" entry holds
        // one space and so would not be found by value.
        const QString codi = valor(f.Dispositiu->CampTaula).trimmed();
        if (codi.isEmpty() || !f.Dispositiu->SetValorFitxer(codi))
            f.Dispositiu->setCurrentIndex(0);
        if (f.Port && !f.Port->SetValorFitxer(valor(f.Port->CampTaula).trimmed()))
            f.Port->setCurrentIndex(0);
        f.Configuracio->setEchoMode(EsPasarela(f) ? QLineEdit::Password : QLineEdit::Normal);
    }
    if (!ComboTipusTPV->SetValorFitxer(valor(L("U_TIPTPV")).trimmed()))
        ComboTipusTPV->setCurrentIndex(0);
    LlegeixConfiguracionsSecretes();
    fOmplint = false;

    const QString usuari = Codi->TextSenseFormat().trimmed();
    DescUsuTPV->setText(T(1433, L("Terminal Usuario:")) + L("   ") + usuari + QLatin1Char(' ') + valor(L("U_NOMBRE")).trimmed());
    CComboCaixaEfectiu->clear();
    QString maquina = T(56442, L("Ninguno"));
    // The caption starts as "none" and changes only if there is a drawer class for the user and it
    // gives a text id other than 0.
    if (tZ72CaixoEfectiu* c = tZ72CaixoEfectiu::RetornaClasseCaixoAUsar(usuari))
        if (const int id = c->LangNomCaixo(usuari))
            maquina = TexteDispositiu(id);
    CComboCaixaEfectiu->addItem(maquina);
    CComboCaixaEfectiu->setCurrentIndex(0);
}

void TVQMantTerminalMF::LlegeixConfiguracionsSecretes()
{
    tZ72Taula* taula = BackEnd() ? BackEnd()->Taula.get() : nullptr;
    const QString usuari = Codi->TextSenseFormat().trimmed();
    for (tFilaDispositiu& f : FilesDispositius) {
        if (f.Port)
            continue;
        // Only rows without a port come this far; the configurations of the others are bound to
        // their columns and are loaded with the rest of the row.
        const QString columna = f.Prefix + L("_CFG");
        QString desat = taula && taula->RecordCount() > 0 && taula->FieldIndex(columna) >= 0
                            ? taula->FieldByName(columna).toString().trimmed()
                            : QString();
        // The user code and the column name go into the decryption as associated data, so they
        // must be the same ones GravaConfiguracionsSecretes used. A blank column is shown as blank
        // without any decryption.
        f.Configuracio->setText(desat.isEmpty() ? QString() : DesxifraSecret(desat, DadesAssociadesSecretUsuari(usuari, columna)));
    }
}

void TVQMantTerminalMF::GravaConfiguracionsSecretes()
{
    if (!GLOB().ThreadPrincipal)
        return;
    const QString usuari = Codi->TextSenseFormat().trimmed();
    dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
    for (tFilaDispositiu& f : FilesDispositius) {
        if (f.Port)
            continue;
        const QString columna = f.Prefix + L("_CFG");
        // An emptied edit is a valid change: it skips the encryption and stores an empty text over
        // the old setting. If a typed text can't be encrypted, the row is skipped and the column
        // keeps its former content.
        const QString text = f.Configuracio->text().trimmed();
        const QString xifrat = text.isEmpty() ? QString() : XifraSecret(text, DadesAssociadesSecretUsuari(usuari, columna));
        if (!text.isEmpty() && xifrat.isEmpty())
            continue;  // never stored in the clear
        // The column name is joined into the statement because a parameter can't stand for a
        // column; it comes from the constant device table. The two values go as parameters.
        dal::Query q(comu, L("UPDATE USUARIOS SET ") + columna + L("=:V WHERE U_CODIGO=:U"));
        q.SetParam(L("V"), xifrat);
        q.SetParam(L("U"), usuari);
        // A failed update is rolled back without a message, and the loop goes on with the next
        // card row.
        if (!q.Exec())
            comu.Rollback();
    }
    // The session holds its own copy of the active user's values, so that copy is read again when
    // the saved row belongs to that user.
    if (EsUsuariActiu(usuari))
        GLOB().ThreadPrincipal->fOmpleValorsTaulaUSU(GLOB().LUsuari());
}

void TVQMantTerminalMF::NotificacioGravacioRegistre(tEstat parNouEstat)
{
    TZ72MantTerminalMFF::NotificacioGravacioRegistre(parNouEstat);
    // Must follow the base call: the update looks the row up by U_CODIGO and would change nothing
    // for a user whose row isn't in the table yet.
    GravaConfiguracionsSecretes();
}

void TVQMantTerminalMF::BotoFINClick()
{
    // The page is noted before the base runs, since the steps after that call depend on where the
    // button was pressed.
    const bool tpv = PaginaTPVActiva();
    if (tpv && fPosicio != poMRBotons)
        ComboEnUs = nullptr;
    TZ72MantTerminalMFF::BotoFINClick();
    // The devices are reloaded only after a visit to the point-of-sale page and only for the user
    // in session; the settings of another user don't affect this session.
    if (!tpv || !CanviadaConfiguracioTPV || !EsUsuariActiu(Codi->TextSenseFormat()))
        return;
    tZ72HooksSessio& h = HooksSessio();
    // The hook is optional, so it is tested before it is called.
    if (h.CarregaDispositiusUsuari)
        h.CarregaDispositiusUsuari();
    MostraMissatge(T(56449, L("Se han cargado los dispositivos del usuario")), mtInformation, mbOK, 0, windowTitle(), bdAceptar);
    CanviadaConfiguracioTPV = false;
}

void TVQMantTerminalMF::CarregaIdioma()
{
    TZ72MantTerminalMFF::CarregaIdioma();
    fTextosVQ.Aplica();
    if (TabTPV)
        PageControl->setTabText(PageControl->indexOf(TabTPV), T(56425, L("TPV")));
    if (CPortIT && CPortIT->count() > 0) {
        const QList<tZ72ComboBox*> combos{ComboTipusTPV, CPortIT, CPortI1, CPortI2, CPortI3};
        // Refilling the lists changes the texts but not their order, so the selection can be put
        // back by position. This also covers -1, no selection.
        QList<int> seleccio;
        for (tZ72ComboBox* c : combos)
            seleccio << c->currentIndex();
        OmpleImpressores();
        for (int i = 0; i < combos.size(); ++i)
            combos[i]->setCurrentIndex(seleccio[i]);
    }
}

// --- Bar ---

void TVQMantTerminalMF::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base fills the set first and the lines below override only the buttons of these two
    // pages. During a global edit the base's result stands as it is.
    TZ72MantTerminalMFF::PreparaModificacions(m);
    if (EnEdicioGlobal())
        return;
    const bool registre = HiHaFila();
    const bool potModificar = TeDretModificar() && registre;
    QWidget* focus = focusWidget();
    if (PaginaImpressioActiva()) {
        tFilaDocument* f = FilaDeControl(focus);
        const bool format = f && focus == f->Format;
        // The first letter of a format's value gives its kind: 'F' is a user format, which can be
        // designed and deleted, and 'M' is a built-in one, which can only serve as the start of a
        // new format.
        const bool usuari = format && f->Format->ValorFitxer().startsWith(QLatin1Char('F'));
        m[tBotoConfig].pVisible = true;
        m[tBotoConfig].pEnabled = usuari && registre;
        m[tBotoConfig].pTag = 24621;
        m[tBotoINS].pEnabled = format && potModificar;
        m[tBotoINS].pTag = 24619;
        m[tBotoSUP].pEnabled = usuari && potModificar;
        m[tBotoSUP].pTag = 24620;
        m[tBotoF3].pEnabled = f && focus == f->Safata && registre;
        m[tBotoINT].pEnabled = true;
    } else if (PaginaTPVActiva()) {
        CanviadaConfiguracioTPV = true;
        tFilaDispositiu* fila = nullptr;
        // Adding and deleting need the focus on the device combo itself; on the row's port or
        // configuration, fila stays null and both buttons are off.
        for (tFilaDispositiu& d : FilesDispositius)
            if (focus == d.Dispositiu)
                fila = &d;
        const bool triat = fila && fila->Dispositiu->currentIndex() > 0;
        // The same conditions are tested again in NouDispositiu, so a change to one must be made
        // in the other.
        m[tBotoINS].pEnabled = potModificar && triat && fila->Lletra != u'F' && !EsPasarela(*fila) && !EsBasculaXarxa(*fila);
        m[tBotoINS].pTag = 56446;
        // Only values that begin with 'D', the devices created by users, can be deleted.
        m[tBotoSUP].pEnabled = potModificar && fila && fila->Dispositiu->ValorFitxer().startsWith(QLatin1Char('D'));
        m[tBotoSUP].pTag = 56447;
        const bool teclat = ComboEnUs == ComboTipusTPV;
        const QString tipus = ComboTipusTPV->ValorFitxer();
        // Gives null when no control is remembered or when the remembered one is not a combo, and
        // the button below is then disabled.
        auto* enUs = qobject_cast<tZ72ComboBox*>(ComboEnUs.data());
        m[tBoto2LinB].pVisible = true;
        m[tBoto2LinB].pTag = teclat ? 56439 : 56438;
        m[tBoto2LinB].pEnabled = registre && enUs
                                 && (enUs->ValorFitxer().startsWith(QLatin1Char('D'))
                                     || ((teclat || fPosicio == poMRBotons) && teclat && tipus != QLatin1String("N")));
        m[tBoto2LinC].pVisible = true;
        m[tBoto2LinC].pTag = 56445;
        m[tBoto2LinC].pEnabled = potModificar && teclat && tipus != QLatin1String("N");
        m[tBoto2LinA].pVisible = true;
        if (teclat && tipus != QLatin1String("N"))
            m[tBoto2LinA].pTag = 56458;
        m[tBotoFIN].pVisible = true;
        m[tBotoFIN].pEnabled = fPosicio != poMRBotons;
        m[tBotoFIN].pTag = fPosicio == poMRBotons ? 5020 : 5018;
        m[tBotoINT].pEnabled = registre;
    }
}

void TVQMantTerminalMF::AplicaModificacions(const tModificacionsAFerAControls& m)
{
    TZ72MantTerminalMFF::AplicaModificacions(m);
    const bool registre = HiHaFila();
    TabTPV->setEnabled(registre && !EnEdicioGlobal());
    if (PaginaTPVActiva() && !EnEdicioGlobal()) {
        // The captions follow the last used control: with the keyboard combo on any kind but "N",
        // the first button restores the layout; otherwise it keeps its initial-values text.
        const bool teclat = ComboEnUs == ComboTipusTPV && ComboTipusTPV->ValorFitxer() != QLatin1String("N");
        tZ72TextosFinestra::AplicaA(Boto2LinA, teclat ? T(56458, L("L$Restaurar#Teclado")) : T(1412, L("A$Valores#Iniciales")));
        tZ72TextosFinestra::AplicaA(Boto2LinB, ComboEnUs == ComboTipusTPV ? T(56439, L("D$Diseñar#Teclado"))
                                                                          : T(56438, L("E$Editar#Dispositivo")));
        tZ72TextosFinestra::AplicaA(Boto2LinC, T(56445, L("C$Copiar#Teclado")));
        for (tFilaDispositiu& f : FilesDispositius) {
            // Card rows have no port combo, so they pass 0, the position of the blank entry.
            int indexPort = f.Port ? f.Port->currentIndex() : 0;
            // The rule for which controls a row may use lies in one function, fed with whether a
            // device is chosen, whether it is a gateway or a network scale, and the port.
            // CanviDispositiu and CanviPort then act on the enabled state set here.
            const tVQEstatFilaDispositiu e = EstatFilaDispositiu(f.Dispositiu->currentIndex() > 0, EsPasarela(f),
                                                                 EsBasculaXarxa(f), f.Port != nullptr, indexPort);
            if (f.Port)
                f.Port->setEnabled(e.PortActiu);
            f.Configuracio->setEnabled(e.ConfiguracioActiva);
        }
    }
}

// --- Printing page ---

void TVQMantTerminalMF::BotoConfigClick()
{
    // Works from the focus and not from ComboEnUs, so it relies on the format combo still having
    // the focus when the button acts. In any other case the base's action runs.
    tFilaDocument* f = PaginaImpressioActiva() ? FilaDeControl(focusWidget()) : nullptr;
    if (f && focusWidget() == f->Format) {
        DissenyaFormat(*f);
        return;
    }
    TZ72MantTerminalMFF::BotoConfigClick();
}

void TVQMantTerminalMF::BotoINSClick()
{
    QWidget* focus = focusWidget();
    if (PaginaImpressioActiva()) {
        // Each handled case returns, so the base's insert action runs only when the focus is on
        // none of these combos.
        if (tFilaDocument* f = FilaDeControl(focus); f && focus == f->Format) {
            NouFormat(*f);
            return;
        }
    } else if (PaginaTPVActiva()) {
        for (tFilaDispositiu& d : FilesDispositius)
            if (focus == d.Dispositiu) {
                NouDispositiu(d);
                return;
            }
    }
    TZ72MantTerminalMFF::BotoINSClick();
}

void TVQMantTerminalMF::BotoSUPClick()
{
    QWidget* focus = focusWidget();
    if (PaginaImpressioActiva()) {
        if (tFilaDocument* f = FilaDeControl(focus); f && focus == f->Format) {
            EsborraFormat(*f);
            return;
        }
    } else if (PaginaTPVActiva()) {
        for (tFilaDispositiu& d : FilesDispositius)
            if (focus == d.Dispositiu) {
                EsborraDispositiuFila(d);
                return;
            }
    }
    TZ72MantTerminalMFF::BotoSUPClick();
}

void TVQMantTerminalMF::BotoF3Click()
{
    QWidget* focus = focusWidget();
    if (PaginaImpressioActiva())
        if (tFilaDocument* f = FilaDeControl(focus); f && f->Safata && focus == f->Safata) {
            CercaSafata(*f);
            return;
        }
    TZ72MantTerminalMFF::BotoF3Click();
}

void TVQMantTerminalMF::CercaSafata(tFilaDocument& f)
{
    // A blank or unreadable number turns into 0, while a row without a number edit counts as
    // printer 1. ImpressoraDeFila turns the number into a name using the three printers now chosen
    // on screen, saved or not.
    const int numero = f.NumImpressora ? f.NumImpressora->TextSenseFormat().trimmed().toInt() : 1;
    const QString impressora = ImpressoraDeFila(numero, Impressora1.ComboImpressora->ValorFitxer(),
                                                Impressora2.ComboImpressora->ValorFitxer(), CPortIT->ValorFitxer());
    TZ72MantTerminalCercaSafatesF cerca(this, impressora, f.Safata->TextSenseFormat());
    if (cerca.exec() != QDialog::Accepted)
        return;
    // The row is put into the modifying state before the tray changes, so that the new number is
    // part of a change that can be saved.
    if (fEstat == etMostra)
        SetEstat(etModificant);
    f.Safata->setText(cerca.Bandeja());
}

void TVQMantTerminalMF::DissenyaFormat(tFilaDocument& f)
{
    const QString valor = f.Format->ValorFitxer();
    if (!valor.startsWith(QLatin1Char('F')))
        return;
    if (!GLOB().ThreadPrincipal || !GLOB().ThreadPrincipal->ConnexioEmpresa().Connected()) {
        MostraMissatge(T(24635, L("Debe abrir una empresa para diseñar un formato")), mtWarning, mbOK, 0, windowTitle(),
                       bdAceptar);
        return;
    }
    dal::Connection* connexio = ConnexioFormats(*GLOB().ThreadPrincipal);
    // Splits the value by position: "FVECPMine" is the kind letter, then the group letters "VECP",
    // then the name "Mine". These must rebuild exactly the D_GRUPO and D_NOMBRE of the stored row.
    const QString grup = GLOB().Programa2() + L("_FMT_") + valor.mid(1, 4);
    const QString nom = valor.mid(5);
    QByteArray format;
    // If the format can't be read, for example because another window has deleted it, the method
    // ends without opening the designer.
    if (!LlegeixFormatDocument(*connexio, grup, nom, format))
        return;
    auto document = std::make_unique<tLLDocument>();
    LlegeixDocumentLlistat(*document, format, nullptr, true, nullptr);
    // The document is written back only if the designer returns true. The update touches just the
    // content, so the format keeps its name and group and the row on screen needs no change.
    if (DissenyaDocument(document, grup + nom, this)) {
        dal::Query q(*connexio, L("UPDATE DOCUMENTOS SET D_DOCUMENTO=:D WHERE (D_GRUPO=:G) AND (D_NOMBRE=:N)"));
        q.SetParam(L("D"), QString::fromUtf8(GravaDocumentLlistat(*document)));
        q.SetParam(L("G"), grup);
        q.SetParam(L("N"), nom);
        if (!q.Exec()) {
            // A failed update is undone and its message shown; the design just made is not stored.
            connexio->Rollback();
            MostraMissatge(q.LastError().message, mtError, mbOK, 0, windowTitle(), bdAceptar);
        }
    }
    RefrescaBotonsSegonsPosicio();
}

void TVQMantTerminalMF::NouFormat(tFilaDocument& f)
{
    const QString valor = f.Format->ValorFitxer();
    tZ72Opcions opcions, respostes;
    // Tells the dialog whether the starting format is built in. The next option takes the value
    // without its kind letter, so "MVECPBase" is passed as "VECPBase".
    opcions.fPosaValorOpcio(L("es_master"), valor.startsWith(QLatin1Char('M')) ? L("S") : L("N"));
    opcions.fPosaValorOpcio(L("nombre_formato_original"), valor.mid(1));
    // A positive id is a complete caption. A negative one is turned back into the label's id and
    // the page caption is added, which gives "Facturas S. TPV" for -56405.
    opcions.fPosaValorOpcio(L("tipo_formato"), f.TextTipus > 0 ? T(f.TextTipus, f.TextTipusDefecte)
                                                               : T(-f.TextTipus, f.TextTipusDefecte) + QLatin1Char(' ')
                                                                     + T(56425, L("TPV")));
    if (MostraTractamentAmbResposta(ClasseTractament<tZ72DefDialegNouFormatUsuari>(), 24622, 72, respostes, opcions) != 1)
        return;
    const QString nou = respostes.fBuscaValorOpcio(L("Nombre")).toString();
    // The answer starts with the four group letters, so four characters or fewer means that there
    // is no name and nothing to add.
    if (nou.size() <= 4)
        return;
    // Every combo of the group sees the new format next time it is filled.
    for (tFilaDocument& altra : FilesDocuments)
        altra.Cache.clear();
    const int seleccio = f.Format->currentIndex();
    QStringList textos = f.Format->Items(), valors = f.Format->ItemsFitxer();
    textos << nou.mid(4);
    valors << L("F") + nou;
    // Both lists are replaced with the handlers quiet and the old selection put back, so that
    // choosing the new format further down is the one change the handlers see.
    fOmplint = true;
    f.Format->SetItems(textos);
    f.Format->SetItemsFitxer(valors);
    f.Format->setCurrentIndex(seleccio);
    fOmplint = false;
    f.Format->setMaxVisibleItems(qMin(15, int(textos.size())));
    if (fEstat == etMostra && TeDretModificar())
        SetEstat(etModificant);
    // Chosen only after the row is in the modifying state, so that the new format counts as an
    // edit of this user. The designer then opens on it at once.
    f.Format->SetValorFitxer(L("F") + nou);
    RefrescaBotonsSegonsPosicio();
    DissenyaFormat(f);
}

void TVQMantTerminalMF::EsborraFormat(tFilaDocument& f)
{
    const QString valor = f.Format->ValorFitxer();
    if (!valor.startsWith(QLatin1Char('F')))
        return;
    // The preselected button is No, so pressing Enter by habit doesn't delete the format.
    if (MostraMissatge(T(24634, L("¿Desea borrar el formato %s?")).replace(L("%s"), valor.mid(1)), mtConfirmation,
                       mbYes | mbNo, 0, windowTitle(), bdNo) != mrYes)
        return;
    dal::Connection* connexio = ConnexioFormats(*GLOB().ThreadPrincipal);
    // If the delete fails, the list and the selection stay as they were.
    if (!EsborraFormatUsuari(*connexio, GLOB().Programa2(), valor))
        return;
    for (tFilaDocument& altra : FilesDocuments)
        altra.Cache.clear();
    fOmplint = true;
    f.Cache = FormatsUsuari();
    DonaFormatsGrup(f.Format, f.Grups, f.Cache, GLOB().ThreadPrincipal.get());
    fOmplint = false;
    if (fEstat == etMostra && TeDretModificar())
        SetEstat(etModificant);
    // The deleted format may have been the one stored in this row, so the first entry takes its
    // place, and the row is already marked as modified for the user to save.
    f.Format->setCurrentIndex(0);
    RefrescaBotonsSegonsPosicio();
}

// --- Point-of-sale page ---

bool TVQMantTerminalMF::EditaEscapesDispositiu(tZ72Opcions& parOpcions, bool parNou)
{
    if (!GLOB().ThreadPrincipal)
        return false;
    dal::Connection& comu = GLOB().ThreadPrincipal->ConnexioComu();
    // The option holds the combo's object name, whose first letter is the kind. Only that letter
    // is passed on to the dialog, which uses it to choose the sequences it shows.
    const QString dispositiu = parOpcions.fBuscaValorOpcio(L("Dispositiu")).toString();
    const QChar lletra = dispositiu.isEmpty() ? QChar() : dispositiu.at(0);
    QStringList escapes;
    // Anything but "N" counts as a built-in device, a missing option included. The starting
    // sequences come from the model file or from the table accordingly.
    LlegeixEscapesDispositiu(lletra, parOpcions.fBuscaValorOpcio(L("Nom_Dispositiu_Original")).toString(),
                             parOpcions.fBuscaValorOpcio(L("Es_Master")).toString() != QLatin1String("N"), comu,
                             FitxerModelsDispositius(GLOB().Programa2B()), escapes);
    tZ72Opcions opcions, respostes;
    // One option per sequence, named after its column. value(k) gives an empty text past the end
    // of the list, so a short list simply leaves the remaining fields blank.
    for (int k = 0; k < NumTipusEscape; ++k)
        opcions.fPosaValorOpcio(NomColumnaEscape(tZ72TPVTipusEscape(k)), escapes.value(k));
    opcions.fPosaValorOpcio(L("Tipo_Dispositivo"), parOpcions.fBuscaValorOpcio(L("Tipo_Dispositivo")));
    opcions.fPosaValorOpcio(L("Descripcio"), parOpcions.fBuscaValorOpcio(L("Descripcio")));
    opcions.fPosaValorOpcio(L("Dispositiu"), QString(lletra));
    opcions.fPosaValorOpcio(L("CaptionVentana"), T(6754, L("Secuencias de escape")));
    opcions.fPosaValorOpcio(L("Nom_Dispositiu_Original"), parOpcions.fBuscaValorOpcio(L("Nom_Dispositiu_Original")));
    opcions.fPosaValorOpcio(L("Es_Master"), parOpcions.fBuscaValorOpcio(L("Es_Master")));
    // The port and configuration are taken from the row on screen, so the dialog gets the values
    // now shown, even if they have not been saved.
    for (const tFilaDispositiu& f : FilesDispositius)
        if (f.Dispositiu->objectName() == dispositiu) {
            opcions.fPosaValorOpcio(L("Port"), f.Port ? f.Port->ValorFitxer() : QString());
            opcions.fPosaValorOpcio(L("Configuracio"), f.Configuracio->text());
        }
    if (MostraTractamentAmbResposta(ClasseTractament<TZ72EscapesTPV>(), 0, 0, respostes, opcions) != 1)
        return false;
    QStringList noves;
    // The order of NomsRespostes is the order of the table's columns, and GravaEscapesDispositiu
    // receives a plain list, so the answers must be collected in exactly this order.
    for (const QString& nom : TZ72EscapesTPV::NomsRespostes())
        noves << respostes.fBuscaValorOpcio(nom).toString().trimmed();
    return GravaEscapesDispositiu(lletra, parOpcions.fBuscaValorOpcio(L("Descripcio")).toString().trimmed(), noves, parNou,
                                  comu);
}

void TVQMantTerminalMF::NouDispositiu(tFilaDispositiu& f)
{
    if (f.Dispositiu->currentIndex() <= 0 || f.Lletra == u'F' || EsPasarela(f) || EsBasculaXarxa(f))
        return;
    const QString valor = f.Dispositiu->ValorFitxer();
    // The same options serve both dialogs: the first asks for the description, which is added to
    // them, and the second edits the sequences copied from the original device. Nothing joins the
    // list unless the second one is confirmed and stored.
    tZ72Opcions opcions, respostes;
    opcions.fPosaValorOpcio(L("Dispositiu"), f.Dispositiu->objectName());
    opcions.fPosaValorOpcio(L("Es_Master"), valor.startsWith(QLatin1Char('M')) ? L("S") : L("N"));
    opcions.fPosaValorOpcio(L("Nom_Dispositiu_Original"), valor);
    // The caption is shown as plain text in the dialog, so the "&" that marks its shortcut letter
    // is removed.
    opcions.fPosaValorOpcio(L("Tipo_Dispositivo"), T(f.TextEtiqueta, f.TextEtiquetaDefecte).remove(QLatin1Char('&')));
    opcions.fPosaValorOpcio(L("CaptionVentana"), T(6790, L("Nuevo dispositivo")));
    opcions.fPosaValorOpcio(L("NomOriginal"), valor.mid(1, 40));
    if (MostraTractamentAmbResposta(ClasseTractament<tZ72DefDialegNouDispositiu>(), 6790, 0, respostes, opcions) != 1)
        return;
    const QString descripcio = respostes.fBuscaValorOpcio(L("Descripcio")).toString().trimmed();
    opcions.fPosaValorOpcio(L("Descripcio"), descripcio);
    if (!EditaEscapesDispositiu(opcions, true))
        return;
    QStringList textos = f.Dispositiu->Items(), valors = f.Dispositiu->ItemsFitxer();
    textos << descripcio;
    valors << L("D") + descripcio;
    const int abans = f.Dispositiu->currentIndex();
    // The list is replaced quietly and the former device selected again, so the handlers run only
    // for the choice of the new one below. That one is the last entry, and choosing it may give
    // the row a default port.
    fOmplint = true;
    f.Dispositiu->SetItems(textos);
    f.Dispositiu->SetItemsFitxer(valors);
    f.Dispositiu->setCurrentIndex(abans);
    fOmplint = false;
    if (fEstat == etMostra && TeDretModificar())
        SetEstat(etModificant);
    f.Dispositiu->setCurrentIndex(int(valors.size()) - 1);
}

void TVQMantTerminalMF::EsborraDispositiuFila(tFilaDispositiu& f)
{
    const QString valor = f.Dispositiu->ValorFitxer();
    if (!valor.startsWith(QLatin1Char('D')))
        return;
    if (MostraMissatge(T(56443, L("¿Desea borrar el dispositivo %s?")).replace(L("%s"), valor.mid(1)), mtConfirmation,
                       mbYes | mbNo, 0, windowTitle(), bdNo) != mrYes)
        return;
    const QString nom = f.Dispositiu->objectName();
    // The kind is the first letter of the combo's name. If the delete fails, the row stays
    // untouched.
    if (!EsborraDispositiu(nom.at(0), valor, GLOB().ThreadPrincipal->ConnexioComu()))
        return;
    OmpleComboDispositius(f);
    if (fEstat == etMostra && TeDretModificar())
        SetEstat(etModificant);
    f.Dispositiu->setCurrentIndex(0);
    // Called by hand because the refill has already left index 0 selected with the handlers quiet,
    // so setting 0 again sends no signal; without this the port and configuration of the deleted
    // device would remain.
    CanviDispositiu(f);
    RefrescaBotonsSegonsPosicio();
}

void TVQMantTerminalMF::Boto2LinBClick()
{
    auto* combo = qobject_cast<tZ72ComboBox*>(ComboEnUs.data());
    if (!combo || combo->currentIndex() < 0)
        return;
    if (combo == ComboTipusTPV) {
        // The layout is stored under the user's code, so the designer isn't opened for a user who
        // is still being added.
        if (fEstat == etAlta || fEstat == etAltaPerReferencia)
            return;
        if (DonaImpressoresInstallades().isEmpty()) {
            MostraMissatge(T(221, L("No hay ninguna impresora instalada")), mtWarning, mbOK, 0, windowTitle(), bdAceptar);
            return;
        }
        // The touch layout designer for the row's user, in the design mode of its kind of point of sale.
        const QString tipus = ComboTipusTPV->ValorFitxer();
        const tModus modus = tipus == QLatin1String("H")   ? moDispositiuMobilHoritzontalDisseny
                             : tipus == QLatin1String("V") ? moDispositiuMobilVerticalDisseny
                                                           : moTactilDisseny;
        TVQTPT0::MostraConfiguracioTPT(Codi->TextSenseFormat().trimmed(), modus);
        // The layout the designer stored is no change of another user when the row is saved.
        if (BackEnd())
            BackEnd()->PrenCampsMostrats({ColumnaConfiguracioTPT(modus)});
        return;
    }
    // Entry 0 is "none", which has no sequences to edit.
    if (combo->currentIndex() == 0)
        return;
    for (tFilaDispositiu& f : FilesDispositius) {
        if (f.Dispositiu != combo)
            continue;
        const QString valor = combo->ValorFitxer();
        tZ72Opcions opcions;
        opcions.fPosaValorOpcio(L("CaptionVentana"), T(6754, L("Secuencias de escape")));
        if (f.Lletra != u'F')
            opcions.fPosaValorOpcio(L("Tipo_Dispositivo"), T(f.TextEtiqueta, f.TextEtiquetaDefecte).remove(QLatin1Char('&')));
        opcions.fPosaValorOpcio(L("Descripcio"), combo->currentText());
        opcions.fPosaValorOpcio(L("Dispositiu"), combo->objectName());
        opcions.fPosaValorOpcio(L("Es_Master"), valor.startsWith(QLatin1Char('M')) ? L("S") : L("N"));
        // The stored value goes with its kind letter, 'M' or 'D', while the description is the
        // text shown in the combo.
        opcions.fPosaValorOpcio(L("Nom_Dispositiu_Original"), valor);
        // A built-in device has no row of its own: confirming its dialog stores nothing.
        EditaEscapesDispositiu(opcions, false);
        return;
    }
}

void TVQMantTerminalMF::Boto2LinAClickTPV()
{
    if (MostraMissatge(T(56444, L("¿Desea restaurar el teclado por defecto?")), mtConfirmation, mbYes | mbNo, 0,
                       windowTitle(), bdNo) != mrYes)
        return;
    RestauraTPVSeleccionat();
}

void TVQMantTerminalMF::RestauraTPVSeleccionat()
{
    if (!GLOB().ThreadPrincipal)
        return;
    // Acts on the keyboard kind selected on screen and on the shown user, even if that selection
    // has not been saved yet.
    RestauraTPV(GLOB().ThreadPrincipal->ConnexioComu(), ComboTipusTPV->ValorFitxer(), Codi->TextSenseFormat().trimmed());
}

void TVQMantTerminalMF::Boto2LinCClick()
{
    if (ComboEnUs != ComboTipusTPV || ComboTipusTPV->ValorFitxer() == QLatin1String("N") || !GLOB().ThreadPrincipal)
        return;
    const QString mostrat = Codi->TextSenseFormat().remove(QLatin1Char(' '));
    QString origen;
    if (OnTriaUsuariOrigen) {
        origen = OnTriaUsuariOrigen(mostrat);
    } else {
        MostraMissatge(T(56448, L("Elija el usuario del que se copiará el teclado")), mtWarning, mbOK, 0, windowTitle(),
                       bdAceptar);
        QStringList usuaris;
        // The shown user is left out of the list, since copying a layout onto itself would do
        // nothing useful. If the query fails, the list is offered empty.
        dal::Query q(GLOB().ThreadPrincipal->ConnexioComu(),
                     L("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS WHERE U_CODIGO<>:U ORDER BY U_CODIGO"));
        q.SetParam(L("U"), mostrat);
        if (q.Open())
            for (; !q.Eof(); q.Next())
                usuaris << q.Value(0).toString().trimmed() + L(" - ") + q.Value(1).toString().trimmed();
        bool ok = false;
        const QString triat = QInputDialog::getItem(this, windowTitle(), T(1405, L("Código usuario")), usuaris, 0, false, &ok);
        // A cancelled dialog leaves origen empty and nothing is copied. The code is the part
        // before the first " - ", so "12 - Ana - Bar" gives "12" even when the name contains a
        // dash.
        if (ok)
            origen = triat.section(L(" - "), 0, 0);
    }
    if (!origen.trimmed().isEmpty())
        CopiaTPVDeUsuari(origen.trimmed());
}

void TVQMantTerminalMF::CopiaTPVDeUsuari(const QString& parOrigen)
{
    // The copy goes from parOrigen to the shown user and covers only the keyboard kind now
    // selected; the layouts of other kinds need a copy of their own.
    CopiaTPV(GLOB().ThreadPrincipal->ConnexioComu(), ComboTipusTPV->ValorFitxer(), parOrigen,
             Codi->TextSenseFormat().trimmed());
}

void MostraMantenimentTerminalsVQ()
{
    ObreFinestraMDI(VQMantTerminalMF, kOperacioTerminal);
}
