/*
 * Builds the dialog that edits a touch panel element's properties, showing just the controls for
 * the properties the caller activates. FormCreate makes the widgets and connections once,
 * ActivaControls then fills them from a tTPTDatosPanel and lays them out, and LegeixControls
 * writes the edited values back and returns a mask of what changed. The extra buttons are stored
 * as a string of letters but handled in the lists by their description, so both directions go
 * through DescripcioLletra. Focus changes keep posicio up to date, and RefrescaBotons derives from
 * it which buttons are enabled.
 */
#include "VQ.Operacions.TPT.Disseny.Dialegs.h"

#include "VQ.Operacions.TPT.Abstracte.h"
#include "VQ.Operacions.TPT.Geometria.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Controls.Label.h"
#include "Z72.Finestres.ConstructorExpressions.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.TPV.Bascula.h"
#include "Z72.TPV.CaixoEfectiu.h"

#include <QApplication>
#include <algorithm>
#include <utility>
#include <QCheckBox>
#include <QFontDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The fixed process buttons listed first among the visible buttons.
QString TextBotoFix(int parId)
{
    // The fallback covers four ids; another id gets an empty fallback. OmpleReixes counts up from
    // 55300 and relies on an empty text, or one equal to the id, to know where the fixed buttons
    // end.
    static const QHash<int, QString> reserva = {
        {55300, L("Cliente")}, {55301, L("Cantidad")}, {55302, L("Observaciones")}, {55303, L("Precio")}};
    return TextIdiomaOReserva(parId, reserva.value(parId));
}

// The designer's description of an extra button ("#" shown as a blank).
QString DescripcioLletra(QChar parLletra)
{
    // This text also identifies the letter in the lists: LegeixControls compares it with the row
    // texts to get the letter back. Two letters with the same description could not be told apart
    // there.
    const QString l(parLletra);
    const QString reserva = TVQTPTA::T(DonaTextBotoExtra(l, 1));
    return TextIdiomaOReserva(DonaTextBotoExtra(l, 2), reserva).replace(QLatin1Char('#'), QLatin1Char(' '));
}

QString TextFont(const QString& parNom, int parMida) { return parNom + QLatin1Char(' ') + QString::number(parMida); }

}  // namespace

// Goes through the letters A to K and leaves out those that don't apply to this program, equipment
// or panel. With another program than PW, no cash machine, no such scale and the discount hidden,
// the result is "ABCDE"; with PW in the same conditions it is "AE". The order is alphabetical, and
// OmpleReixes keeps it for the available list.
QString LletresBotonsExtraOferts(const tTPTDatosPanel& parDades, const QString& parUsuari)
{
    const bool pw = ExisteixGLOB() && GLOB().Programa2B().compare(QLatin1String("PW"), Qt::CaseInsensitive) == 0;
    bool caixo = false;
    {
        tZ72CaixoEfectiuCashLogy logy;
        caixo = logy.TestInstalat(parUsuari);
        // The second kind of cash machine is asked about just when the first isn't installed;
        // either one is enough to offer F, G and H.
        if (!caixo) {
            tZ72CaixoEfectiuCashKeepers keepers;
            caixo = keepers.TestInstalat(parUsuari);
        }
    }
    const bool bascula = tZ72Bascula::EsBasculaAmbInstruccionsPerTara();
    QString r;
    for (char c = 'A'; c <= 'K'; ++c) {
        if (pw && (c == 'B' || c == 'C' || c == 'D'))
            continue;
        if ((c == 'F' || c == 'G' || c == 'H') && !caixo)
            continue;
        if (c == 'I' && !parDades.MostarDescompte)
            continue;
        if ((c == 'J' || c == 'K') && !bascula)
            continue;
        r += QLatin1Char(c);
    }
    return r;
}

TVQTPT0Dialegs::TVQTPT0Dialegs(QWidget* aOwner, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, 0, parOpcions)
{
}

void TVQTPT0Dialegs::FormCreate()
{
    // The base class goes first because the code below works on its members: Titol, BotoINT and
    // BotoF3 are used further down, each behind a null test.
    TZ72TRAREspecialF::FormCreate();
    setObjectName(QStringLiteral("TVQTPT0Dialegs"));
    setWindowTitle(QStringLiteral(" Propiedades"));
    if (Titol)
        Titol->setText(L("Propiedades Elemento"));
    const auto check = [this](const char* nom, const QString& text, QWidget* pare) {
        auto* c = new QCheckBox(text, pare ? pare : this);
        c->setObjectName(QLatin1String(nom));
        return c;
    };
    CheckVisible = check("CheckVisible", L("&Visible"), nullptr);
    MarcDescripcio = new QGroupBox(L("Descripción"), this);
    MarcDescripcio->setObjectName(QStringLiteral("MarcDescripcio"));
    CheckDescripcio = check("CheckDescripcio", L("Visible"), MarcDescripcio);
    BotoFontPeu = new QPushButton(MarcDescripcio);
    BotoFontPeu->setObjectName(QStringLiteral("BotoFontPeu"));
    BotoFontSenseImatge = new QPushButton(MarcDescripcio);
    BotoFontSenseImatge->setObjectName(QStringLiteral("BotoFontSenseImatge"));
    CheckImatge = check("CheckImatge", L("Mostrar &Imagen"), nullptr);
    CheckVenedor = check("CheckVenedor", L("&Vendedor Preassignado"), nullptr);
    CheckDescompte = check("CheckDescompte", L("Mostar %&Dto"), nullptr);

    MarcOrdre = new QGroupBox(L("Orden Presentación"), this);
    MarcOrdre->setObjectName(QStringLiteral("MarcOrdre"));
    RadioCodi = new QRadioButton(L("Códig&o/Número"), MarcOrdre);
    RadioCodi->setObjectName(QStringLiteral("RadioCodi"));
    RadioClau = new QRadioButton(L("Clave de &Selección"), MarcOrdre);
    RadioClau->setObjectName(QStringLiteral("RadioClau"));
    RadioCamp = new QRadioButton(L("Ca&mpo"), MarcOrdre);
    RadioCamp->setObjectName(QStringLiteral("RadioCamp"));
    EditCamp = new QLineEdit(MarcOrdre);
    EditCamp->setObjectName(QStringLiteral("EditCamp"));
    RadioCodi->setGeometry(12, 22, 200, 22);
    RadioClau->setGeometry(12, 48, 200, 22);
    RadioCamp->setGeometry(12, 74, 90, 22);
    EditCamp->setGeometry(104, 74, 250, 24);
    // The filter gives this field its F3 key and the check of its text when the focus leaves it;
    // both are in eventFilter.
    EditCamp->installEventFilter(this);

    MarcRejilla = new QGroupBox(L("Disposición Rejilla"), this);
    MarcRejilla->setObjectName(QStringLiteral("MarcRejilla"));
    MarcRejilla2 = new QGroupBox(L("Disposición Rejilla Observaciones"), this);
    MarcRejilla2->setObjectName(QStringLiteral("MarcRejilla2"));
    const auto enter = [this](const char* nom, QWidget* pare) {
        auto* e = new QLineEdit(pare);
        e->setObjectName(QLatin1String(nom));
        e->installEventFilter(this);
        return e;
    };
    EditFiles = enter("EditFiles", MarcRejilla);
    EditColumnes = enter("EditColumnes", MarcRejilla);
    EditFiles2 = enter("EditFiles2", MarcRejilla2);
    EditColumnes2 = enter("EditColumnes2", MarcRejilla2);
    for (QGroupBox* g : {MarcRejilla, MarcRejilla2}) {
        // Only the first frame's labels carry an accelerator, so the two frames don't compete for
        // the same key. The labels have the same object names in both frames, which means a
        // findChild for them has to start at the frame and not at the dialog.
        auto* lf = new QLabel(g == MarcRejilla ? L("&Filas forzadas") : L("Filas forzadas"), g);
        lf->setObjectName(QStringLiteral("LFiles"));
        auto* lc = new QLabel(g == MarcRejilla ? L("&Columnas forzadas") : L("Columnas forzadas"), g);
        lc->setObjectName(QStringLiteral("LColumnes"));
        lf->setBuddy(g == MarcRejilla ? EditFiles : EditFiles2);
        lc->setBuddy(g == MarcRejilla ? EditColumnes : EditColumnes2);
    }

    MarcBotons = new QGroupBox(L("Botons Configurables"), this);
    MarcBotons->setObjectName(QStringLiteral("MarcBotons"));
    const auto reixa = [this](const char* nom, const QString& titol) {
        auto* r = new QTableWidget(0, 1, MarcBotons);
        r->setObjectName(QLatin1String(nom));
        r->setHorizontalHeaderLabels({titol});
        r->verticalHeader()->hide();
        r->horizontalHeader()->setStretchLastSection(true);
        r->setEditTriggers(QAbstractItemView::NoEditTriggers);
        r->setSelectionBehavior(QAbstractItemView::SelectRows);
        r->setSelectionMode(QAbstractItemView::ExtendedSelection);
        QPalette p = r->palette();
        p.setColor(QPalette::Base, QColor(255, 255, 225));
        r->setPalette(p);
        // Both the table and its viewport need the filter: key presses reach the table, while
        // mouse presses and releases reach the viewport.
        r->installEventFilter(this);
        r->viewport()->installEventFilter(this);
        return r;
    };
    ReixaDisponibles = reixa("ReixaDisponibles", L("Disponibles"));
    ReixaVisibles = reixa("ReixaVisibles", L("Visibles"));
    BotoAfegeix = new QToolButton(MarcBotons);
    BotoAfegeix->setObjectName(QStringLiteral("BotoAfegeix"));
    BotoAfegeix->setArrowType(Qt::RightArrow);
    // The arrows must not take the focus. If they did, the focusChanged handler would set posicio
    // to poControls and clear the selection of ReixaVisibles before the click could use it.
    BotoAfegeix->setFocusPolicy(Qt::NoFocus);
    BotoTreu = new QToolButton(MarcBotons);
    BotoTreu->setObjectName(QStringLiteral("BotoTreu"));
    BotoTreu->setArrowType(Qt::LeftArrow);
    BotoTreu->setFocusPolicy(Qt::NoFocus);
    ReixaDisponibles->setGeometry(12, 24, 220, 220);
    BotoAfegeix->setGeometry(240, 100, 28, 28);
    BotoTreu->setGeometry(240, 136, 28, 28);
    ReixaVisibles->setGeometry(276, 24, 220, 220);

    MarcFontBotons = new QGroupBox(L("Descripción"), this);
    MarcFontBotons->setObjectName(QStringLiteral("MarcFontBotons"));
    auto* lf = new QLabel(L("Fuente"), MarcFontBotons);
    lf->setGeometry(12, 28, 80, 24);
    BotoFontBotons = new QPushButton(MarcFontBotons);
    BotoFontBotons->setObjectName(QStringLiteral("BotoFontBotons"));
    BotoFontBotons->setGeometry(100, 26, 250, 28);

    connect(BotoAfegeix, &QToolButton::clicked, this, [this] { AfegeixDisponible(); });
    connect(BotoTreu, &QToolButton::clicked, this, [this] { TreuVisibles(); });
    connect(ReixaDisponibles, &QTableWidget::cellDoubleClicked, this, [this] { AfegeixDisponible(); });
    // The refresh waits for the event loop because the current cell can change in the middle of a
    // row insertion or removal, when the row count RefrescaBotons compares with isn't settled yet.
    connect(ReixaVisibles, &QTableWidget::currentCellChanged, this,
            [this] { QTimer::singleShot(0, this, [this] { RefrescaBotons(); }); });
    // The font members are passed by reference, so TriaFont changes the dialog's own copy; the
    // panel data gets it later, in LegeixControls.
    connect(BotoFontPeu, &QPushButton::clicked, this,
            [this] { TriaFont(BotoFontPeu, Descripciofontname, Descripciofontsize, Descripciofontstyles); });
    connect(BotoFontSenseImatge, &QPushButton::clicked, this,
            [this] { TriaFont(BotoFontSenseImatge, DescripcioGfontname, DescripcioGfontsize, DescripcioGfontstyles); });
    connect(BotoFontBotons, &QPushButton::clicked, this,
            [this] { TriaFont(BotoFontBotons, Botonsfontname, Botonsfontsize, Botonsfontstyles); });
    const auto radio = [this](QRadioButton* r, int tipus) {
        // Choosing a radio button also emits toggled for the one that goes off, hence the early
        // return. The first field name comes from entry 1 of LListaCamps, since entry 0 is a bare
        // title number. With "CODI" as the first field, RadioCodi writes "CODI" and RadioClau
        // writes "C_CLAVE"; RadioCamp keeps the text and opens it for editing.
        connect(r, &QRadioButton::toggled, this, [this, tipus](bool on) {
            if (!on)
                return;
            const QString primer = LListaCamps.size() > 1 ? LListaCamps[1].section(QChar(2), 0, 0) : QString();
            if (tipus == 0)
                EditCamp->setText(primer);
            else if (tipus == 1)
                EditCamp->setText(primer.left(1) + QStringLiteral("_CLAVE"));
            EditCamp->setEnabled(tipus == 2);
        });
    };
    radio(RadioCodi, 0);
    radio(RadioClau, 1);
    radio(RadioCamp, 2);
    if (BotoINT)
        connect(BotoINT, &QAbstractButton::clicked, this, [this] { Confirma(); });
    if (BotoF3)
        connect(BotoF3, &QAbstractButton::clicked, this, [this] { BuscaCamp(); });
    // The signal comes from the whole application. When the focus goes to another window or to no
    // widget, posicio keeps its last value. Leaving ReixaVisibles drops its selection, but its
    // current row stays, and TreuVisibles falls back on that row.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* abans, QWidget* ara) {
        if (abans == ReixaVisibles && ara != ReixaVisibles)
            ReixaVisibles->clearSelection();
        if (ara == ReixaDisponibles)
            posicio = poDisponibles;
        else if (ara == ReixaVisibles)
            posicio = poVisibles;
        else if (ara == EditCamp)
            posicio = poCampOrdre;
        else if (ara && isAncestorOf(ara))
            posicio = poControls;
        RefrescaBotons();
    });
}

void TVQTPT0Dialegs::PreparaModificacions(tModificacionsAFerAControls& m)
{
    // The base fills in its settings first; the buttons hidden below would otherwise be exposed to
    // being set again by it.
    TZ72TRAREspecialF::PreparaModificacions(m);
    for (const tControlsAModificar c : {tBotoF2, tBotoF4, tBotoINS, tBotoSUP, tBotoINI, tBotoFIN})
        m[c].pVisible = false;
}

// Fills the controls from d and stacks the blocks from top to bottom. y is where the next block
// goes, and alcada starts at the height of the full dialog and loses the height of the blocks left
// out. With ttpVisible alone, y ends at 56 + 25 = 81 and alcada at 888 - 129 - 25 - 129 - 92 - 259
// - 76 = 178, which leaves 97 pixels under the last block, as in the full layout. A change to a
// block's height has to be made in both counts. FormCreate must have run before.
void TVQTPT0Dialegs::ActivaControls(ttptTipoPropiedades p, const tTPTDatosPanel& d, int parNumTaula,
                                    const QString& parNomTaula)
{
    // Kept because LegeixControls later reads back according to fActivades, and BuscaCamp offers
    // the fields of fNomTaula.
    fActivades = p;
    fOriginal = d;
    fNumTaula = parNumTaula;
    fNomTaula = parNomTaula;
    fMostraDescompte = d.MostarDescompte;
    const bool visible = TeProp(p, ttpVisible), desc = TeProp(p, ttpDescripcionVisible),
               imatge = TeProp(p, ttpImagenVisible), venedor = TeProp(p, ttpVenedorPreassignat),
               descompte = TeProp(p, ttpMostrarDescompte), ordre = TeProp(p, ttpOrdenPresentacion),
               files = TeProp(p, ttpFilas), columnes = TeProp(p, ttpColumnas), files2 = TeProp(p, ttpFilas2),
               columnes2 = TeProp(p, ttpColumnas2), extra = TeProp(p, ttpBotonesExtra),
               fontBotons = TeProp(p, ttpBotonesFont), fontDesc = TeProp(p, tppDescripcionFont);
    // An element with a description and a picture but no visible property gets a compact form: two
    // plain checks, with texts of their own further down, and no description frame.
    const bool display = desc && !visible && imatge;

    CheckVisible->setChecked(d.Visible);
    CheckDescripcio->setChecked(d.DescripcionVisible);
    CheckImatge->setChecked(d.ImagenVisible);
    // A property that isn't active gets a fixed state here. It doesn't reach the data, because
    // LegeixControls skips properties missing from fActivades.
    CheckVenedor->setChecked(venedor ? d.VenedorPreassignat : true);
    CheckDescompte->setChecked(descompte ? d.MostarDescompte : false);
    // The footer font and the buttons' font both start from FontName, FontSize and FontStyles; the
    // font without picture has the separate fields ending in G.
    Descripciofontname = d.FontName, Descripciofontsize = d.FontSize, Descripciofontstyles = d.FontStyles;
    DescripcioGfontname = d.FontNameG, DescripcioGfontsize = d.FontSizeG, DescripcioGfontstyles = d.FontStylesG;
    Botonsfontname = d.FontName, Botonsfontsize = d.FontSize, Botonsfontstyles = d.FontStyles;
    BotoFontPeu->setText(L("Fuente en Pie") + QStringLiteral(": ") + TextFont(Descripciofontname, Descripciofontsize));
    BotoFontSenseImatge->setText(L("Fuente sin Imagen") + QStringLiteral(": ") +
                                 TextFont(DescripcioGfontname, DescripcioGfontsize));
    BotoFontBotons->setText(TextFont(Botonsfontname, Botonsfontsize));

    const int x = 16, ample = 508;
    int y = 56, alcada = 888;
    // 1. Visible, or the check that takes its place.
    CheckVenedor->hide();
    CheckDescompte->hide();
    CheckVisible->setVisible(visible);
    QCheckBox* primera = nullptr;
    if (visible) {
        primera = CheckVisible;
        // The seller check shares the row of CheckVisible, so it adds nothing to y or alcada.
        if (venedor) {
            CheckVenedor->show();
            CheckVenedor->setGeometry(x + 200, y, 250, 22);
        }
    } else if (display) {
        primera = CheckDescripcio;
    } else if (venedor) {
        primera = CheckVenedor;
    } else if (descompte) {
        primera = CheckDescompte;
    }
    if (primera) {
        // CheckDescripcio was created inside MarcDescripcio, which is hidden in the compact form,
        // so it has to move to the dialog to be seen. setParent hides a widget, which is why
        // show() comes after it.
        primera->setParent(this);
        primera->show();
        primera->setGeometry(x, y, display ? 180 : 250, 22);
        y += 25;
    } else {
        alcada -= 25;
    }
    // 2. The description frame.
    if (desc && !display) {
        MarcDescripcio->show();
        MarcDescripcio->setGeometry(x, y, ample, 124);
        CheckDescripcio->setGeometry(12, 24, 200, 22);
        BotoFontPeu->setVisible(fontDesc);
        BotoFontSenseImatge->setVisible(fontDesc);
        BotoFontPeu->setGeometry(12, 52, 300, 28);
        BotoFontSenseImatge->setGeometry(12, 86, 300, 28);
        y += 129;
    } else {
        MarcDescripcio->hide();
        if (display) {
            CheckDescripcio->setText(TextIdiomaOReserva(55285, L("Mostrar texto")));
            alcada -= 104;
            y += 25 - 25;
        } else {
            CheckDescripcio->hide();
            alcada -= 129;
        }
    }
    // 3. The picture check.
    CheckImatge->setVisible(imatge);
    if (imatge) {
        if (display)
            CheckImatge->setText(TextIdiomaOReserva(55286, L("Mostrar reloj")));
        CheckImatge->setGeometry(x, y, display ? 180 : 250, 22);
        y += 25;
    } else {
        alcada -= 25;
    }
    // 6. Presentation order.
    MarcOrdre->setVisible(ordre);
    // The list is rebuilt from the table definition. Entry 0 is the title number and the rest are
    // a field name, character 2 and the field's number. With a title number of 1000, a second
    // field "NOM" gives "NOM", character 2 and "1002". Fields with access d_No are left out but
    // still use up their number. Without a main thread context, or with a table number of 0 or out
    // of range, the list stays empty.
    LListaCamps.clear();
    if (ordre) {
        MarcOrdre->setGeometry(x, y, ample, 124);
        y += 129;
        tZ72DadesDeThread* ctx = ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr;
        if (ctx && fNumTaula > 0 && fNumTaula < int(ctx->Taules.size())) {
            const tZ72DefTaula& t = ctx->Taules[size_t(fNumTaula)];
            LListaCamps << QString::number(t.TitolFitxeriCamps);
            for (int i = 0; i < t.DefCamps.Count(); ++i)
                if (const tZ72DefinicioCamp* c = t.DefCamps.Items(i); c && c->Acces != d_No)
                    LListaCamps << c->NomCamp + QChar(2) + QString::number(t.TitolFitxeriCamps + i + 1);
        }
        const QString o = d.OrdenPresentacion.trimmed();
        const QString primer = LListaCamps.size() > 1 ? LListaCamps[1].section(QChar(2), 0, 0) : QString();
        // The stored order decides the radio button. With "CODI" as first field, an empty order or
        // "CODI" selects RadioCodi, "C_CLAVE" selects RadioClau, and anything else selects
        // RadioCamp. With no first field known, an order that isn't empty goes to RadioCamp.
        if (o.isEmpty() || o == primer)
            RadioCodi->setChecked(true);
        else if (!primer.isEmpty() && o == primer.left(1) + QStringLiteral("_CLAVE"))
            RadioClau->setChecked(true);
        else
            RadioCamp->setChecked(true);
        // This has to follow the choice of radio button, whose toggled handler rewrites the text.
        // An empty order would otherwise turn into the first field's name, and LegeixControls
        // would report a change the user never made.
        EditCamp->setText(o);
        // Set here as well as in the handler, because a radio button that was already checked
        // emits no toggled signal.
        EditCamp->setEnabled(RadioCamp->isChecked());
    } else {
        alcada -= 129;
    }
    // 7. Forced rows and columns.
    EditFiles->setText(d.Filas ? QString::number(d.Filas) : QString());
    EditColumnes->setText(d.Columnas ? QString::number(d.Columnas) : QString());
    EditFiles2->setText(d.Filas2 ? QString::number(d.Filas2) : QString());
    EditColumnes2->setText(d.Columnas2 ? QString::number(d.Columnas2) : QString());
    if (files || columnes) {
        // The frame takes 42 pixels plus 25 for each row shown, so 92 with both. The 4 pixels
        // taken off its height separate it from the next block.
        const int h = 42 + (files ? 25 : 0) + (columnes ? 25 : 0);
        // With a second grid the width is halved: the first frame is 508 / 2 - 4 = 250 wide and
        // ends at 266, and the second starts at 16 + 254 + 4 = 274, leaving 8 pixels between them.
        const int amplada = files2 ? ample / 2 - 4 : ample;
        MarcRejilla->show();
        MarcRejilla->setGeometry(x, y, amplada, h - 4);
        int yy = 24;
        // yy advances just for a visible row, so the columns move up to the first position when
        // rows aren't offered.
        for (auto [e, on] : {std::pair{EditFiles, files}, std::pair{EditColumnes, columnes}}) {
            QLabel* l = MarcRejilla->findChild<QLabel*>(e == EditFiles ? QStringLiteral("LFiles") : QStringLiteral("LColumnes"));
            e->setVisible(on);
            l->setVisible(on);
            if (on) {
                l->setGeometry(12, yy, 140, 22);
                e->setGeometry(156, yy, 60, 22);
                yy += 25;
            }
        }
        // The second grid depends on the first: when neither files nor columnes is active, the
        // branch below hides both frames.
        MarcRejilla2->setVisible(files2);
        if (files2) {
            const bool art = fNomTaula == QLatin1String("KDART");
            MarcRejilla->setTitle(art ? TextIdiomaOReserva(55270, L("Disposición Rejilla Artículos")) : TextIdiomaOReserva(55272, L("Disposición Rejilla")));
            MarcRejilla2->setTitle(art ? TextIdiomaOReserva(55271, L("Disposición Rejilla Observaciones")) : TextIdiomaOReserva(55273, L("Disposición Rejilla Formas de Pago")));
            MarcRejilla2->setGeometry(x + ample / 2 + 4, y, ample / 2 - 4, h - 4);
            QLabel* lf = MarcRejilla2->findChild<QLabel*>(QStringLiteral("LFiles"));
            QLabel* lc = MarcRejilla2->findChild<QLabel*>(QStringLiteral("LColumnes"));
            lf->setGeometry(12, 24, 140, 22);
            EditFiles2->setGeometry(156, 24, 60, 22);
            lc->setVisible(columnes2);
            EditColumnes2->setVisible(columnes2);
            lc->setGeometry(12, 49, 140, 22);
            EditColumnes2->setGeometry(156, 49, 60, 22);
        } else {
            MarcRejilla->setTitle(TextIdiomaOReserva(55254, L("Disposición Rejilla")));
        }
        y += h;
        if (!files)
            alcada -= 25;
        if (!columnes)
            alcada -= 25;
    } else {
        MarcRejilla->hide();
        MarcRejilla2->hide();
        alcada -= 67 + 25;
    }
    // 8. The configurable buttons.
    MarcBotons->setVisible(extra);
    // Worked out before OmpleReixes, which uses it both to fill the available list and to filter
    // the stored letters.
    LletresOfertes = LletresBotonsExtraOferts(d, ExisteixGLOB() && GLOB().ThreadPrincipal ? GLOB().ThreadPrincipal->LUsuari() : QString());
    if (extra) {
        MarcBotons->setGeometry(x, y, ample, 254);
        y += 259;
        OmpleReixes(d.BotonesExtra);
    } else {
        alcada -= 259;
    }
    // 9. The buttons' font.
    MarcFontBotons->setVisible(fontBotons);
    if (fontBotons) {
        MarcFontBotons->setGeometry(x, y, ample, 70);
        y += 76;
    } else {
        alcada -= 76;
    }
    setFixedSize(ample + 2 * x, alcada);
    RefrescaBotons();
}

// Rebuilds both lists and sets the row order that the other methods count on in ReixaVisibles:
// first the fixed buttons, fNumeroBotonsProcessosNoExtra of them, then the extra ones, and a
// closing row at the end. Rows in the first group and the closing row can't be moved or removed.
void TVQTPT0Dialegs::OmpleReixes(const QString& parBotonesExtra)
{
    ReixaDisponibles->setRowCount(0);
    // The available list shows the offered letters whether or not they are already visible, and
    // adding one doesn't take it away from here.
    for (const QChar l : LletresOfertes) {
        const int f = ReixaDisponibles->rowCount();
        ReixaDisponibles->insertRow(f);
        ReixaDisponibles->setItem(f, 0, new QTableWidgetItem(DescripcioLletra(l)));
    }
    ReixaVisibles->setRowCount(0);
    fNumeroBotonsProcessosNoExtra = 0;
    QFont negreta(QStringLiteral("Arial"));
    negreta.setBold(true);
    // The loop has no upper bound and ends at the first id without a text of its own, so the ids
    // of the fixed buttons must be consecutive.
    for (int id = 55300;; ++id) {
        QString t = TextBotoFix(id);
        if (t.isEmpty() || t == QString::number(id))
            break;
        const int f = ReixaVisibles->rowCount();
        ReixaVisibles->insertRow(f);
        auto* it = new QTableWidgetItem(t.replace(QLatin1Char('#'), QLatin1Char(' ')));
        it->setFont(negreta);
        ReixaVisibles->setItem(f, 0, it);
        ++fNumeroBotonsProcessosNoExtra;
    }
    for (const QChar l : parBotonesExtra) {
        // Stored letters that aren't on offer get no row. A stored "AFB" without a cash machine
        // shows A and B, and LegeixControls then returns "AB" and marks the property as changed.
        if (!LletresOfertes.contains(l))
            continue;
        const int f = ReixaVisibles->rowCount();
        ReixaVisibles->insertRow(f);
        ReixaVisibles->setItem(f, 0, new QTableWidgetItem(DescripcioLletra(l)));
    }
    const int f = ReixaVisibles->rowCount();
    ReixaVisibles->insertRow(f);
    ReixaVisibles->setItem(f, 0, new QTableWidgetItem(TextIdiomaOReserva(55257, L("<Fin>"))));
    // Starts on the closing row, where the remove button stays disabled.
    ReixaVisibles->setCurrentCell(f, 0);
    ReixaVisibles->setFocus();
}

void TVQTPT0Dialegs::RefrescaBotons()
{
    if (!BotoAfegeix)
        return;
    const int f = ReixaVisibles->currentRow();
    // Adding needs the focus in the available list and a current row. Removing needs the focus in
    // the visible list and a current row between the fixed buttons and the closing one: with 4
    // fixed rows out of 8, that is rows 4 to 6.
    BotoAfegeix->setEnabled(posicio == poDisponibles && ReixaDisponibles->currentRow() >= 0);
    BotoTreu->setEnabled(posicio == poVisibles && f >= fNumeroBotonsProcessosNoExtra &&
                         f < ReixaVisibles->rowCount() - 1);
    if (BotoF3)
        BotoF3->setEnabled(posicio == poCampOrdre);
}

void TVQTPT0Dialegs::AfegeixDisponible()
{
    const int f = ReixaDisponibles->currentRow();
    if (f < 0)
        return;
    // The target is the closing row's index, so the new button goes in just before it and the
    // closing row remains last.
    DeixaAVisibles(true, f, ReixaVisibles->rowCount() - 1);
}

// Removes the selected rows, or the current one when nothing is selected. The fixed rows and the
// closing row are skipped one by one, so a mixed selection still loses the rest.
void TVQTPT0Dialegs::TreuVisibles()
{
    QList<int> files;
    for (const QModelIndex& i : ReixaVisibles->selectionModel()->selectedRows())
        files << i.row();
    if (files.isEmpty() && ReixaVisibles->currentRow() >= 0)
        files << ReixaVisibles->currentRow();
    // Rows are removed from the bottom up because a removal shifts those below it. With 5 and 7
    // selected, taking out 5 first would turn 7 into 6 and the wrong row would go.
    std::sort(files.begin(), files.end(), std::greater<int>());
    for (const int f : files)
        if (f >= fNumeroBotonsProcessosNoExtra && f < ReixaVisibles->rowCount() - 1)
            ReixaVisibles->removeRow(f);
    RefrescaBotons();
}

// Copies a row from the available list, or moves one inside the visible list, placing it before
// parFila. A target out of range becomes the closing row, so the button lands at the end; a target
// among the fixed rows cancels the operation.
void TVQTPT0Dialegs::DeixaAVisibles(bool parDeDisponibles, int parFilaOrigen, int parFila)
{
    const int fi = ReixaVisibles->rowCount() - 1;
    if (parFila < 0 || parFila > fi)
        parFila = fi;
    if (parFila < fNumeroBotonsProcessosNoExtra)
        return;
    QTableWidget* origen = parDeDisponibles ? ReixaDisponibles : ReixaVisibles;
    // A source row out of range has no item, and the call ends without changes.
    const QTableWidgetItem* it = origen->item(parFilaOrigen, 0);
    if (!it)
        return;
    // Inside the visible list, the fixed rows and the closing row can't be the source.
    if (!parDeDisponibles && (parFilaOrigen < fNumeroBotonsProcessosNoExtra || parFilaOrigen >= fi))
        return;
    const QString text = it->text();
    ReixaVisibles->insertRow(parFila);
    ReixaVisibles->setItem(parFila, 0, new QTableWidgetItem(text));
    // The insertion has already shifted the source when it was at or below the target. Moving 6 to
    // 4 inserts at 4 and removes 7; moving 4 to 6 inserts at 6 and removes 4, so the button ends
    // at 5, just above the row it was dropped on.
    if (!parDeDisponibles)
        ReixaVisibles->removeRow(parFilaOrigen < parFila ? parFilaOrigen : parFilaOrigen + 1);
    RefrescaBotons();
}

// Handles the keys of the lists and edits, the checks on leaving a field, and dragging between the
// lists. Mouse events and refused values still go on to the base class; the keys used up here
// return true.
bool TVQTPT0Dialegs::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == ReixaVisibles) {
            if (k->key() == Qt::Key_Backspace) {
                ReixaDisponibles->setFocus();
                return true;
            }
            if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Delete) {
                // The enabled state of BotoTreu already says whether the row can go. Left is
                // swallowed in either case, while Delete goes on to the table when nothing can be
                // removed.
                const bool pot = BotoTreu->isEnabled();
                if (pot)
                    TreuVisibles();
                return pot || k->key() == Qt::Key_Left;
            }
            // Return moves on to the columns field if it is offered, and Backspace in that field,
            // once empty, comes back to this list.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && EditColumnes->isVisibleTo(this) &&
                EditColumnes->isEnabled()) {
                EditColumnes->setFocus();
                return true;
            }
        } else if (o == ReixaDisponibles) {
            if (k->key() == Qt::Key_Right) {
                AfegeixDisponible();
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                ReixaVisibles->setFocus();
                return true;
            }
        } else if (o == EditColumnes && k->key() == Qt::Key_Backspace && EditColumnes->text().isEmpty() &&
                   MarcBotons->isVisibleTo(this)) {
            ReixaVisibles->setFocus();
            return true;
        } else if (o == EditCamp && k->key() == Qt::Key_F3) {
            BuscaCamp();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Refused values beep and keep the focus.
        const auto refusa = [&](QLineEdit* ed) {
            QApplication::beep();
            // The focus change is still under way inside FocusOut, so taking the focus back has to
            // wait for the event loop. With ed as context, the call is dropped if the edit is
            // destroyed first.
            QTimer::singleShot(0, ed, [ed] { ed->setFocus(); });
        };
        // The field is checked only while it can be edited, which means with RadioCamp chosen. The
        // isVisible() test keeps a dialog that is already hidden from pulling the focus back.
        if (o == EditCamp && EditCamp->isEnabled() && !CampOrdreValid() && isVisible())
            refusa(EditCamp);
        // A negative result from EnterInicialTPT counts as a refused value.
        for (QLineEdit* ed : {EditFiles, EditColumnes, EditFiles2, EditColumnes2})
            if (o == ed && EnterInicialTPT(ed->text()) < 0 && isVisible())
                refusa(ed);
    } else if (e->type() == QEvent::MouseButtonPress && (o == ReixaDisponibles->viewport() || o == ReixaVisibles->viewport())) {
        auto* m = static_cast<QMouseEvent*>(e);
        // A press forgets the previous drag first, so a press on a row that can't be dragged
        // leaves nothing pending for the release. Shift is excluded because it extends the
        // selection.
        fFilaArrossegada = -1;
        if (m->button() == Qt::LeftButton && !(m->modifiers() & Qt::ShiftModifier)) {
            const bool disp = o == ReixaDisponibles->viewport();
            QTableWidget* r = disp ? ReixaDisponibles : ReixaVisibles;
            const int f = r->rowAt(m->position().toPoint().y());
            if (f >= 0 && (disp || (f >= fNumeroBotonsProcessosNoExtra && f < r->rowCount() - 1))) {
                fFilaArrossegada = f;
                fArrossegantDeDisponibles = disp;
            }
        }
    } else if (e->type() == QEvent::MouseButtonRelease && fFilaArrossegada >= 0) {
        auto* m = static_cast<QMouseEvent*>(e);
        // Qt delivers the release to the viewport where the press happened, even over the other
        // list, so the global position is mapped to each viewport to find where the row was
        // dropped.
        const QPoint g = m->globalPosition().toPoint();
        const int origen = fFilaArrossegada;
        fFilaArrossegada = -1;
        if (ReixaVisibles->viewport()->rect().contains(ReixaVisibles->viewport()->mapFromGlobal(g))) {
            int f = ReixaVisibles->rowAt(ReixaVisibles->viewport()->mapFromGlobal(g).y());
            // Below the last row rowAt gives -1, which here means dropping at the end.
            if (f < 0)
                f = ReixaVisibles->rowCount() - 1;
            // A plain click also gets here, with the same row at press and release, and must not
            // move anything.
            if (fArrossegantDeDisponibles || f != origen)
                DeixaAVisibles(fArrossegantDeDisponibles, origen, f);
        } else if (!fArrossegantDeDisponibles &&
                   ReixaDisponibles->viewport()->rect().contains(ReixaDisponibles->viewport()->mapFromGlobal(g))) {
            // TreuVisibles works on the selection, so it is reduced to the dragged row; other
            // selected rows would otherwise be removed with it.
            ReixaVisibles->clearSelection();
            ReixaVisibles->setCurrentCell(origen, 0);
            ReixaVisibles->selectRow(origen);
            TreuVisibles();
        }
    }
    return TZ72TRAREspecialF::eventFilter(o, e);
}

bool TVQTPT0Dialegs::CampOrdreValid() const
{
    const QString t = EditCamp->text().trimmed();
    if (t.isEmpty())
        return false;
    // Adding the separator makes the text reach the end of a field name: "CO" doesn't match the
    // entry of "CODI". The title number in entry 0 has no separator and can't match. The
    // comparison is case sensitive, and empty text is refused above.
    const QString buscat = t + QChar(2);
    return std::any_of(LListaCamps.begin(), LListaCamps.end(), [&](const QString& c) { return c.contains(buscat); });
}

void TVQTPT0Dialegs::BuscaCamp()
{
    if (posicio != poCampOrdre && !EditCamp->hasFocus())
        return;
    // The same options object carries the request and the answer: it limits the builder to one
    // field of fNomTaula and returns the choice in "#expresion#". On anything but mrOk the text
    // stays as it was.
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("#tablas#"), fNomTaula);
    o.fPosaValorOpcio(QStringLiteral("#solouncampo#"), QStringLiteral("S"));
    if (MostraConstructorExpressions(0, o) == mrOk)
        EditCamp->setText(o.fBuscaValorOpcio(QStringLiteral("#expresion#")).toString());
}

void TVQTPT0Dialegs::TriaFont(QPushButton* parBoto, QString& parNom, int& parMida, int& parEstils)
{
    // The choice is made on copies, so cancelling leaves the caller's font untouched. OnTriaFont,
    // when set, takes the place of the Qt dialog and gets the same copies.
    QString nom = parNom;
    int mida = parMida, estils = parEstils;
    bool ok = false;
    if (OnTriaFont) {
        ok = OnTriaFont(nom, mida, estils);
    } else {
        const QFont f = QFontDialog::getFont(&ok, FontTPT(parNom, parMida, parEstils), this);
        if (ok) {
            nom = f.family();
            mida = f.pointSize();
            // The font's attributes are packed as flags; a bold underlined font gives fsBold |
            // fsUnderline.
            estils = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) | (f.underline() ? fsUnderline : 0) |
                     (f.strikeOut() ? fsStrikeOut : 0);
        }
    }
    if (!ok)
        return;
    parNom = nom, parMida = mida, parEstils = estils;
    // The two description buttons repeat their label before the font, as ActivaControls writes
    // them; the buttons' font shows just name and size.
    const QString prefix = parBoto == BotoFontPeu        ? L("Fuente en Pie") + QStringLiteral(": ")
                           : parBoto == BotoFontSenseImatge ? L("Fuente sin Imagen") + QStringLiteral(": ")
                                                             : QString();
    parBoto->setText(prefix + TextFont(nom, mida));
}

void TVQTPT0Dialegs::Avisa(const QString& parText)
{
    if (OnAvis)
        OnAvis(parText);
    else
        MostraMissatge(parText, mtWarning, mbOK, 0, windowTitle(), 1);
}

void TVQTPT0Dialegs::Confirma()
{
    // The rule applies where the three controls are on offer. In the compact form MarcDescripcio
    // is hidden, so both checks may be off there.
    if (CheckVisible->isVisibleTo(this) && MarcDescripcio->isVisibleTo(this) && CheckImatge->isVisibleTo(this) &&
        !CheckDescripcio->isChecked() && !CheckImatge->isChecked()) {
        Avisa(TextIdiomaOReserva(55264, L("Un elemento visible debe mostrar la descripción o la imagen")));
        CheckDescripcio->setFocus();
        return;
    }
    done(mrOk);
}

// Writes the controls into d and returns the properties whose value differs from what d held on
// entry, so d must come in with the values to compare against. Properties that aren't in
// fActivades are left alone.
ttptTipoPropiedades TVQTPT0Dialegs::LegeixControls(tTPTDatosPanel& d) const
{
    ttptTipoPropiedades r = 0;
    const auto flag = [&](QCheckBox* c, bool& valor, ttptTipoPropiedad p) {
        // Being active isn't enough, since the layout can leave out an active check: with
        // ttpVisible and ttpMostrarDescompte together, the discount check stays hidden and its
        // value must not be copied. isVisibleTo(this) also works once the dialog is closed, when
        // isVisible() would be false.
        if (!c->isVisibleTo(this) || !TeProp(fActivades, p))
            return;
        if (c->isChecked() != valor)
            r |= Prop(p);
        valor = c->isChecked();
    };
    flag(CheckVisible, d.Visible, ttpVisible);
    flag(CheckDescripcio, d.DescripcionVisible, ttpDescripcionVisible);
    flag(CheckImatge, d.ImagenVisible, ttpImagenVisible);
    flag(CheckVenedor, d.VenedorPreassignat, ttpVenedorPreassignat);
    flag(CheckDescompte, d.MostarDescompte, ttpMostrarDescompte);
    if (TeProp(fActivades, tppDescripcionFont)) {
        if (d.FontName != Descripciofontname || d.FontSize != Descripciofontsize || d.FontStyles != Descripciofontstyles ||
            d.FontNameG != DescripcioGfontname || d.FontSizeG != DescripcioGfontsize ||
            d.FontStylesG != DescripcioGfontstyles)
            r |= Prop(tppDescripcionFont);
        d.FontName = Descripciofontname, d.FontSize = Descripciofontsize, d.FontStyles = Descripciofontstyles;
        d.FontNameG = DescripcioGfontname, d.FontSizeG = DescripcioGfontsize, d.FontStylesG = DescripcioGfontstyles;
    }
    if (TeProp(fActivades, ttpOrdenPresentacion)) {
        const QString o = EditCamp->text().trimmed();
        if (o != d.OrdenPresentacion.trimmed())
            r |= Prop(ttpOrdenPresentacion);
        d.OrdenPresentacion = o;
    }
    const auto enter = [&](QLineEdit* e, int& valor, ttptTipoPropiedad p) {
        if (!TeProp(fActivades, p))
            return;
        // A refused value, which is negative, is stored as 0, the same value a blank field stands
        // for when loading.
        const int v = std::max(0, EnterInicialTPT(e->text()));
        if (v != valor)
            r |= Prop(p);
        valor = v;
    };
    enter(EditFiles, d.Filas, ttpFilas);
    enter(EditColumnes, d.Columnas, ttpColumnas);
    enter(EditFiles2, d.Filas2, ttpFilas2);
    enter(EditColumnes2, d.Columnas2, ttpColumnas2);
    if (TeProp(fActivades, ttpBotonesExtra)) {
        QString lletres;
        // Reads the rows between the fixed buttons and the closing one, in the order shown, so
        // moving a button is also a change. The letter is found by its description among A to K;
        // the first match wins and a row without one adds nothing.
        for (int f = fNumeroBotonsProcessosNoExtra; f < ReixaVisibles->rowCount() - 1; ++f) {
            const QString t = ReixaVisibles->item(f, 0) ? ReixaVisibles->item(f, 0)->text() : QString();
            for (char c = 'A'; c <= 'K'; ++c)
                if (DescripcioLletra(QLatin1Char(c)) == t) {
                    lletres += QLatin1Char(c);
                    break;
                }
        }
        lletres = lletres.trimmed();
        if (lletres != d.BotonesExtra)
            r |= Prop(ttpBotonesExtra);
        d.BotonesExtra = lletres;
    }
    if (TeProp(fActivades, ttpBotonesFont)) {
        if (d.FontName != Botonsfontname || d.FontSize != Botonsfontsize || d.FontStyles != Botonsfontstyles)
            r |= Prop(ttpBotonesFont);
        d.FontName = Botonsfontname, d.FontSize = Botonsfontsize, d.FontStyles = Botonsfontstyles;
    }
    return r;
}
