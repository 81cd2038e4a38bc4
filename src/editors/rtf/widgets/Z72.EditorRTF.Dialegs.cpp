/*
 * Provides the document editor's dialogs for page setup, cell borders and shading, and hyperlinks,
 * with the sixteen-colour picker and the unit conversions they share. Each dialog builds its
 * controls in the constructor, loads them from Opcions in FormCreate, and on a click of BotoINT
 * writes them back in EscriuOpcions and closes with mrOk, so the caller reads the result from
 * Opcions. The shared base class supplies the caption, the title colours and the focus-dependent
 * state of the first and last buttons. Units depend on the dialog: page setup takes millimetres
 * and returns twips, while the cells dialog works in twips both ways.
 */
#include "Z72.EditorRTF.Dialegs.h"

#include "Z72.Controls.Boto.h"
#include "Z72.Controls.Label.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

#include <cmath>

namespace {

// Shared by the title's text and the frame's border; both uses convert it with QColorDeTColor
// first.
constexpr TColor kColorTitol = 0xEA7500;
// The dialogs' caption.
constexpr int kTextCaption = 990;

// A language text (its caption part), or the Spanish text while the catalogue has none.
QString T(int parId, const char* parReserva)
{
    // The reserve text goes in as UTF-8 because the Spanish literals hold accented letters.
    const QString t = TextIdiomaOReserva(parId, QString::fromUtf8(parReserva));
    // Keeps what stands before the first bar: "Papel|More help" gives "Papel". A text without a
    // bar comes back whole.
    return t.contains(u'|') ? t.section(u'|', 0, 0) : t;
}

// The default applies just when the option is absent (an invalid QVariant); a stored false is
// returned as false.
bool Opcio(const tZ72Opcions& o, const char* nom, bool parDefecte = false)
{
    const QVariant v = o.fBuscaValorOpcio(QLatin1String(nom));
    return v.isValid() ? v.toBool() : parDefecte;
}

// Unlike Opcio, the default also covers a value that is present but does not convert to an
// integer, such as a non-numeric text.
int OpcioInt(const tZ72Opcions& o, const char* nom, int parDefecte = 0)
{
    const QVariant v = o.fBuscaValorOpcio(QLatin1String(nom));
    bool ok = false;
    const int r = v.toInt(&ok);
    return ok ? r : parDefecte;
}

// The sample area of the cells dialog.
class tMostra : public QWidget {
public:
    // The widget keeps no state of its own: each paint asks the dialog, which reads the current
    // controls. The dialog is not owned here, and it outlives the widget because it is an ancestor
    // of it.
    tMostra(TZ72EditorRTFCeldas* parDialeg, QWidget* parent) : QWidget(parent), fDialeg(parDialeg) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        fDialeg->PintaMostra(p, rect());
    }

private:
    TZ72EditorRTFCeldas* fDialeg;
};

// A negative number gives the "no colour" icon, an empty grey box with a diagonal. It must be
// tested before ColorRTF16, which would clamp it to colour 0.
QIcon IconaColor(int parNumero)
{
    QPixmap px(14, 14);
    px.fill(Qt::transparent);
    QPainter p(&px);
    if (parNumero < 0) {
        p.setPen(Qt::gray);
        // A rectangle drawn with size 13 covers pixels 0 to 13, so the outline lands on the last
        // row and column of the 14-pixel icon.
        p.drawRect(0, 0, 13, 13);
        p.drawLine(0, 13, 13, 0);
    } else {
        p.fillRect(0, 0, 14, 14, ColorRTF16(parNumero));
        p.setPen(Qt::gray);
        p.drawRect(0, 0, 13, 13);
    }
    return QIcon(px);
}

}  // namespace

// ---- Colours and units ----

QColor ColorRTF16(int parNumero)
{
    // The position in this table is the colour number that the dialogs store in their options, so
    // reordering it would change the colours of existing values.
    static const QRgb colors[16] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0xFFFF00, 0xFFFFFF,
                                    0x000080, 0x008080, 0x008000, 0x800080, 0x800000, 0x808000, 0x808080, 0xC0C0C0};
    // Out-of-range numbers are clamped, -1 to entry 0 and 20 to entry 15. Callers that use -1 for
    // "no colour" have to check for it before calling. QColor ignores the missing alpha and makes
    // the colour opaque.
    return QColor(colors[qBound(0, parNumero, 15)]);
}

// Finds the nearest of the sixteen colours by squared RGB distance, so any colour gets a number
// from 0 to 15. For (10, 0, 250), entry 1 is at 10² + 0² + 5² = 125, closer than the rest, and 1
// is returned.
int NumeroColorRTF16(const QColor& parColor)
{
    int millor = 0;
    long distancia = -1;
    for (int i = 0; i < 16; ++i) {
        const QColor c = ColorRTF16(i);
        const long dr = c.red() - parColor.red(), dg = c.green() - parColor.green(), db = c.blue() - parColor.blue();
        const long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lower number on a tie; the negative start value makes
        // the first entry count as the best so far.
        if (distancia < 0 || d < distancia) {
            distancia = d;
            millor = i;
        }
    }
    return millor;
}

// A centimetre is 566.929 twips, so the quotient is in centimetres and the factor 10 makes it
// millimetres. Rounds to whole millimetres: 850 twips are 14.99 mm and give 15. Fractions are
// lost, so a measure converted to millimetres and back can differ by some twips.
int TwipsAMmRTF(int parTwips)
{
    return int(std::lround(parTwips / 566.929 * 10.0));
}

// Goes through the centimetre conversion, so 210 mm is passed on as 21.0. Fractions of a
// millimetre are kept up to that call.
int MmATwipsRTF(double parMm)
{
    return CmATwipsRTF(parMm / 10.0);
}

// Reads a number as the user typed it, with the program's decimal separator, a comma or a point.
// Anything unreadable, blank text included, counts as 0, so callers cannot tell an empty field
// from a typed zero.
double NumeroEscritRTF(const QString& parText)
{
    QString t = parText.trimmed();
    t.replace(DonaSeparadorDecimal(), u'.');
    // Both separators become points, so "12,5" gives 12.5. Thousands separators are not supported:
    // "1.234,5" turns into "1.234.5", which does not parse and yields 0.
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

// ---- Colour picker ----

std::function<int(QWidget*)> tZ72SelectorColor16::OnTria;

// Lays the colours out four to a row, with colour 6 at row 1, column 2. As a popup it closes on a
// click outside, which leaves the dialog rejected and makes Tria answer -1.
tZ72SelectorColor16::tZ72SelectorColor16(QWidget* parent) : QDialog(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("SelectorColor16"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(3, 3, 3, 3);
    g->setSpacing(2);
    for (int i = 0; i < 16; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Color%1").arg(i));
        b->setIcon(IconaColor(i));
        b->setIconSize(QSize(16, 16));
        b->setAutoRaise(true);
        // Each button captures its own number by value; Triat has to be set before accept()
        // because Tria reads it as soon as exec() returns.
        connect(b, &QToolButton::clicked, this, [this, i] {
            Triat = i;
            accept();
        });
        g->addWidget(b, i / 4, i % 4);
        // The buttons are appended in colour order, so the position in Colors is the colour
        // number.
        Colors << b;
    }
}

// Shows the picker just below the given button and returns the chosen number, or -1 when it is
// dismissed. An installed OnTria answers instead, and its result is passed on unchecked. Without a
// button the popup is left unplaced.
int tZ72SelectorColor16::Tria(QWidget* parBoto)
{
    if (OnTria)
        return OnTria(parBoto);
    tZ72SelectorColor16 s(parBoto);
    if (parBoto != nullptr)
        s.move(parBoto->mapToGlobal(QPoint(0, parBoto->height())));
    return s.exec() == QDialog::Accepted ? s.Triat : -1;
}

// ---- Common ----

TZ72EditorRTFDialeg::TZ72EditorRTFDialeg(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    // The call is made at click time, when the derived dialog is complete, so the derived
    // EscriuOpcions runs.
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { EscriuOpcions(); });
    // PrimerCamp is set by the derived constructors, after this connection is made, hence the test
    // at click time.
    connect(BotoINI, &QAbstractButton::clicked, this, [this] {
        if (PrimerCamp != nullptr)
            PrimerCamp->setFocus();
    });
    connect(BotoFIN, &QAbstractButton::clicked, this, [this] { BotoINT->setFocus(); });
    // Tracks whether BotoINT has the focus, which decides between the first and last buttons in
    // PreparaModificacions. The buttons are refreshed just when that answer changes, not on each
    // move between fields. With the dialog as context object, the connection ends when the dialog
    // is destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ara) {
        const bool abans = fEnfocatINT;
        fEnfocatINT = ara == BotoINT;
        if (abans != fEnfocatINT)
            RefrescaBotonsSegonsPosicio();
    });
}

// Derived dialogs call this first and then set their own title, labels and values, since the base
// step has to come before them.
void TZ72EditorRTFDialeg::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    setWindowTitle(T(kTextCaption, " Diseño de Textos"));
    QPalette p = Titol->palette();
    p.setColor(QPalette::WindowText, QColorDeTColor(kColorTitol));
    Titol->setPalette(p);
    Requadre->setStyleSheet(QStringLiteral("border: 1px solid %1;").arg(QColorDeTColor(kColorTitol).name()));
}

bool TZ72EditorRTFDialeg::eventFilter(QObject* watched, QEvent* e)
{
    return TZ72TRAREspecialF::eventFilter(watched, e);
}

// Hides the buttons these dialogs do not use and turns the first and last buttons into focus
// jumps. A derived dialog that needs one of the hidden buttons must show it again after calling
// this, as page setup does with tBoto2LinA.
void TZ72EditorRTFDialeg::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72TRAREspecialF::PreparaModificacions(parModificacions);
    for (tControlsAModificar c : {tBotoConfig, tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD, tBotoF2, tBotoF4, tBotoANT,
                                  tBotoSIG, tBotoINS, tBotoSUP})
        parModificacions[c].pVisible = false;
    parModificacions[tBotoF3].pEnabled = false;
    parModificacions[tBotoINI].pTipusImatge = tBoto_INI_Primer;
    parModificacions[tBotoINI].pTag = 5014;
    parModificacions[tBotoFIN].pTipusImatge = tBoto_FIN_Final;
    parModificacions[tBotoFIN].pTag = 5018;
    // The two are enabled in turn: with the focus on BotoINT one can jump to the first field, and
    // from anywhere else to BotoINT.
    parModificacions[tBotoINI].pEnabled = fEnfocatINT;
    parModificacions[tBotoFIN].pEnabled = !fEnfocatINT;
}

// ---- Page setup ----

TZ72EditorRTFDefinirPagina::TZ72EditorRTFDefinirPagina(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72EditorRTFDialeg(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72EditorRTFDefinirPagina"));
    LPapel = new QLabel(this);
    LPapel->setGeometry(24, 52, 90, 22);
    ComboPapel = new QComboBox(this);
    ComboPapel->setObjectName(QStringLiteral("ComboPapel"));
    ComboPapel->setGeometry(120, 52, 400, 24);
    LPapel->setBuddy(ComboPapel);

    // Builds one measure row (label, field, unit) and stores the widgets in the members passed by
    // reference.
    const auto mida = [this](QLabel*& parEtiqueta, QLineEdit*& parEdit, QLabel*& parUnitat, const char* parNom, int parY) {
        parEtiqueta = new QLabel(this);
        parEtiqueta->setGeometry(120, parY, 60, 22);
        parEdit = new QLineEdit(this);
        parEdit->setObjectName(QLatin1String(parNom));
        parEdit->setGeometry(184, parY, 80, 22);
        // Seven characters hold five digits, a separator and one decimal, matching the validator
        // below.
        parEdit->setMaxLength(7);
        parEdit->setAlignment(Qt::AlignRight);
        auto* v = new QDoubleValidator(0, 99999, 1, parEdit);
        // Standard notation keeps exponents out; the default would accept input such as "1e4".
        v->setNotation(QDoubleValidator::StandardNotation);
        parEdit->setValidator(v);
        parUnitat = new QLabel(QStringLiteral("mm"), this);
        parUnitat->setGeometry(270, parY, 40, 22);
        parEtiqueta->setBuddy(parEdit);
    };
    mida(LAlto, EAlto, UAlto, "EAlto", 84);
    mida(LAncho, EAncho, UAncho, "EAncho", 110);

    MostrarNumPag = new QCheckBox(this);
    MostrarNumPag->setObjectName(QStringLiteral("MostrarNumPag"));
    MostrarNumPag->setGeometry(24, 142, 500, 22);

    RadioOrientacion = new QGroupBox(this);
    RadioOrientacion->setObjectName(QStringLiteral("RadioOrientacion"));
    RadioOrientacion->setGeometry(24, 172, 500, 50);
    auto* ro = new QHBoxLayout(RadioOrientacion);
    Vertical = new QRadioButton(RadioOrientacion);
    Vertical->setObjectName(QStringLiteral("Vertical"));
    Horitzontal = new QRadioButton(RadioOrientacion);
    Horitzontal->setObjectName(QStringLiteral("Horitzontal"));
    ro->addWidget(Vertical);
    ro->addWidget(Horitzontal);

    MarcMarges = new QGroupBox(this);
    MarcMarges->setObjectName(QStringLiteral("MarcMarges"));
    MarcMarges->setGeometry(24, 230, 500, 84);
    auto* gm = new QGridLayout(MarcMarges);
    // Builds one margin field in the grid. Each logical column takes three grid columns (label,
    // field, unit), so parCol 1 uses columns 3, 4 and 5.
    const auto marge = [this, gm](QLineEdit*& parEdit, const char* parNom, int parFila, int parCol) {
        parEdit = new QLineEdit(MarcMarges);
        parEdit->setObjectName(QLatin1String(parNom));
        // This limit also cuts text set from code, so margins must arrive in millimetres: a value
        // of 1417 would show as 141.
        parEdit->setMaxLength(3);
        parEdit->setAlignment(Qt::AlignRight);
        parEdit->setValidator(new QIntValidator(0, 999, parEdit));
        auto* l = new QLabel(MarcMarges);
        // FormCreate finds the label by this name, the field's name plus "_L", to set its text;
        // both places have to use the same suffix.
        l->setObjectName(QLatin1String(parNom) + QStringLiteral("_L"));
        l->setBuddy(parEdit);
        gm->addWidget(l, parFila, parCol * 3);
        gm->addWidget(parEdit, parFila, parCol * 3 + 1);
        gm->addWidget(new QLabel(QStringLiteral("mm"), MarcMarges), parFila, parCol * 3 + 2);
    };
    marge(EMargenIz, "EMargenIz", 0, 0);
    marge(EMargenDe, "EMargenDe", 0, 1);
    marge(EMargenSup, "EMargenSup", 1, 0);
    marge(EMargenInf, "EMargenInf", 1, 1);
    PrimerCamp = ComboPapel;

    connect(ComboPapel, &QComboBox::currentIndexChanged, this, [this] { CanviPapel(); });
    // The two radio buttons exclude each other, so watching Vertical alone catches a change either
    // way. Orientation matters to CanviPapel just for the user-defined paper, where it selects the
    // default measures.
    connect(Vertical, &QRadioButton::toggled, this, [this] {
        if (ComboPapel->currentIndex() == 0)
            CanviPapel();
    });
    connect(Boto2LinA, &QAbstractButton::clicked, this, [this] { ValorsInicials(); });
}

// Shows the button that ValorsInicials is connected to, which the base class has just hidden.
void TZ72EditorRTFDefinirPagina::PreparaModificacions(tModificacionsAFerAControls& parModificacions)
{
    TZ72EditorRTFDialeg::PreparaModificacions(parModificacions);
    parModificacions[tBoto2LinA].pVisible = true;
    parModificacions[tBoto2LinA].pTag = 675;
}

void TZ72EditorRTFDefinirPagina::FormCreate()
{
    TZ72EditorRTFDialeg::FormCreate();
    Titol->setText(T(650, "Definir Página"));
    LPapel->setText(T(653, "Papel"));
    // The item's position is the value of the option "Papel": 0 user-defined, 1 A4, 2 letter. A
    // new paper goes at the end, and the upper bound used when loading has to grow with it.
    ComboPapel->addItems({T(651, "Definido por el Usuario"), T(652, "DIN-A4 (297 x 210 mm)"),
                          T(654, "Continuo 11 pulgadas (279 x 216 mm)")});
    LAlto->setText(T(655, "Alto"));
    LAncho->setText(T(656, "Ancho"));
    MostrarNumPag->setText(T(659, " Mostrar Número de Página en el Pie del Documento"));
    RadioOrientacion->setTitle(T(658, "Orientación"));
    Vertical->setText(T(660, "Vertical"));
    Horitzontal->setText(T(661, "Horizontal"));
    MarcMarges->setTitle(T(662, "Márgenes"));
    // Both arrays follow the order of the fields in the loop below: left, right, top, bottom.
    const int etiquetes[] = {663, 664, 665, 666};
    const char* reserves[] = {"Izquierdo", "Derecho", "Superior", "Inferior"};
    int i = 0;
    for (QLineEdit* e : {EMargenIz, EMargenDe, EMargenSup, EMargenInf}) {
        if (auto* l = MarcMarges->findChild<QLabel*>(e->objectName() + QStringLiteral("_L")))
            l->setText(T(etiquetes[i], reserves[i]));
        ++i;
    }
    // Wide enough for the initial-values button to stand clear of help and F3.
    resize(560, 380);

    // A missing paper means A4, and numbers outside the list are clamped so that the combo box is
    // never left without a selection.
    const int papel = qBound(0, OpcioInt(Opcions, "Papel", 1), 2);
    // Signals are held back because CanviPapel reads the orientation and the measures, which are
    // not loaded yet.
    ComboPapel->blockSignals(true);
    ComboPapel->setCurrentIndex(papel);
    ComboPapel->blockSignals(false);
    // The measures are shown as they come, in millimetres, and just for the user-defined paper;
    // the fixed papers leave them blank.
    if (papel == 0) {
        EAlto->setText(QString::number(OpcioInt(Opcions, "Alto")));
        EAncho->setText(QString::number(OpcioInt(Opcions, "Ancho")));
    }
    Vertical->blockSignals(true);
    (OpcioInt(Opcions, "Orientacion") == 1 ? Horitzontal : Vertical)->setChecked(true);
    Vertical->blockSignals(false);
    // Runs once after paper, measures and orientation are in place. Earlier, it would fill blank
    // measures with defaults for the wrong orientation. A missing "Alto" was loaded as "0", and
    // this call replaces it with 297, or 210 in landscape.
    CanviPapel();
    MostrarNumPag->setChecked(Opcio(Opcions, "Mostrar_Numero_Pagina"));
    EMargenIz->setText(QString::number(OpcioInt(Opcions, "Margen_Izquierdo")));
    EMargenDe->setText(QString::number(OpcioInt(Opcions, "Margen_Derecho")));
    EMargenSup->setText(QString::number(OpcioInt(Opcions, "Margen_Superior")));
    EMargenInf->setText(QString::number(OpcioInt(Opcions, "Margen_Inferior")));
    RefrescaBotonsSegonsPosicio();
}

// Opens the measures for the user-defined paper and blanks and disables them for the fixed ones.
// Called on a change of paper or orientation and once while loading.
void TZ72EditorRTFDefinirPagina::CanviPapel()
{
    const bool usuari = ComboPapel->currentIndex() == 0;
    for (QWidget* w : {static_cast<QWidget*>(EAlto), static_cast<QWidget*>(EAncho), static_cast<QWidget*>(LAlto),
                       static_cast<QWidget*>(LAncho), static_cast<QWidget*>(UAlto), static_cast<QWidget*>(UAncho)})
        w->setEnabled(usuari);
    // With blank fields EscriuOpcions converts 0 mm for both measures, so the caller has to take
    // the size of a fixed paper from "Papel".
    if (!usuari) {
        EAlto->clear();
        EAncho->clear();
        return;
    }
    const bool apaisat = Horitzontal->isChecked();
    // Blank, zero and unreadable text all count as empty and get the A4 default. Other values are
    // kept, so turning the page does not swap measures already typed.
    const auto buit = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() || NumeroEscritRTF(e->text()) == 0; };
    if (buit(EAlto))
        EAlto->setText(apaisat ? QStringLiteral("210") : QStringLiteral("297"));
    if (buit(EAncho))
        EAncho->setText(apaisat ? QStringLiteral("297") : QStringLiteral("210"));
    // While the dialog is still hidden, as during loading, the focus is left alone.
    if (isVisible())
        EAlto->setFocus();
}

// Resets the fields without touching Opcions; the values are written when the user accepts.
void TZ72EditorRTFDefinirPagina::ValorsInicials()
{
    // Changing the index runs CanviPapel, which clears the measures. If A4 was already chosen no
    // signal comes, but the measures are blank by then. Setting Vertical below then has no effect
    // on them, since the paper is no longer user-defined.
    ComboPapel->setCurrentIndex(1);
    MostrarNumPag->setChecked(false);
    EMargenIz->setText(QStringLiteral("7"));
    EMargenDe->setText(QStringLiteral("7"));
    EMargenSup->setText(QStringLiteral("10"));
    EMargenInf->setText(QStringLiteral("15"));
    Vertical->setChecked(true);
}

// Replaces the options in place, turning the millimetres they came with into twips; a margin of 10
// mm comes back as about 567. Options returned from here must be converted to millimetres again
// before they open this dialog another time.
void TZ72EditorRTFDefinirPagina::EscriuOpcions()
{
    const auto twips = [](const QLineEdit* e) { return MmATwipsRTF(NumeroEscritRTF(e->text())); };
    Opcions.fPosaValorOpcio(QStringLiteral("Papel"), ComboPapel->currentIndex());
    Opcions.fPosaValorOpcio(QStringLiteral("Alto"), twips(EAlto));
    Opcions.fPosaValorOpcio(QStringLiteral("Ancho"), twips(EAncho));
    Opcions.fPosaValorOpcio(QStringLiteral("Mostrar_Numero_Pagina"), MostrarNumPag->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("Orientacion"), Horitzontal->isChecked() ? 1 : 0);
    Opcions.fPosaValorOpcio(QStringLiteral("Margen_Izquierdo"), twips(EMargenIz));
    Opcions.fPosaValorOpcio(QStringLiteral("Margen_Derecho"), twips(EMargenDe));
    Opcions.fPosaValorOpcio(QStringLiteral("Margen_Superior"), twips(EMargenSup));
    Opcions.fPosaValorOpcio(QStringLiteral("Margen_Inferior"), twips(EMargenInf));
    // Comes last because it ends the dialog with the result the caller waits for.
    done(mrOk);
}

// ---- Cells ----

TZ72EditorRTFCeldas::TZ72EditorRTFCeldas(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72EditorRTFDialeg(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72EditorRTFCeldas"));
    MarcEstilo = new QGroupBox(this);
    MarcEstilo->setObjectName(QStringLiteral("MarcEstilo"));
    MarcEstilo->setGeometry(20, 48, 220, 120);
    auto* ge = new QGridLayout(MarcEstilo);
    Punteado = new QCheckBox(MarcEstilo);
    Punteado->setObjectName(QStringLiteral("Punteado"));
    Doble = new QCheckBox(MarcEstilo);
    Doble->setObjectName(QStringLiteral("Doble"));
    LAncho = new QLabel(MarcEstilo);
    Ancho = new QSpinBox(MarcEstilo);
    Ancho->setObjectName(QStringLiteral("Ancho"));
    Ancho->setRange(0, 9);
    Ancho->setSuffix(QStringLiteral(" pt"));
    LAncho->setBuddy(Ancho);
    LEspacio = new QLabel(MarcEstilo);
    Espacio = new QSpinBox(MarcEstilo);
    Espacio->setObjectName(QStringLiteral("Espacio"));
    Espacio->setRange(0, 99);
    Espacio->setSuffix(QStringLiteral(" pt"));
    LEspacio->setBuddy(Espacio);
    ge->addWidget(Punteado, 0, 0);
    ge->addWidget(Doble, 0, 1);
    ge->addWidget(LAncho, 1, 0);
    ge->addWidget(Ancho, 1, 1);
    ge->addWidget(LEspacio, 2, 0);
    ge->addWidget(Espacio, 2, 1);

    MarcSombra = new QGroupBox(this);
    MarcSombra->setObjectName(QStringLiteral("MarcSombra"));
    MarcSombra->setGeometry(20, 174, 220, 96);
    auto* gs = new QGridLayout(MarcSombra);
    ColorSombra = new QComboBox(MarcSombra);
    ColorSombra->setObjectName(QStringLiteral("ColorSombra"));
    // The item's position is the colour number, as in ColorRTF16. Position 0 doubles as "no
    // shading" in the sample.
    for (int i = 0; i < 16; ++i)
        ColorSombra->addItem(IconaColor(i), QString::number(i));
    PorcentajeSombra = new QSpinBox(MarcSombra);
    PorcentajeSombra->setObjectName(QStringLiteral("PorcentajeSombra"));
    PorcentajeSombra->setRange(0, 100);
    PorcentajeSombra->setSuffix(QStringLiteral(" %"));
    PorcentajeSombra->setValue(100);
    gs->addWidget(ColorSombra, 0, 0);
    gs->addWidget(PorcentajeSombra, 1, 0);

    MarcBorders = new QGroupBox(this);
    MarcBorders->setObjectName(QStringLiteral("MarcBorders"));
    MarcBorders->setGeometry(250, 48, 250, 222);
    // The sample is a child of the group box but gets the dialog itself, whose PintaMostra does
    // the drawing.
    MuestraBorders = new tMostra(this, MarcBorders);
    MuestraBorders->setObjectName(QStringLiteral("MuestraBorders"));
    MuestraBorders->setGeometry(60, 24, 130, 110);
    const auto toggle = [this](QToolButton*& b, const char* nom, const QString& text, int x, int y) {
        b = new QToolButton(MarcBorders);
        b->setObjectName(QLatin1String(nom));
        b->setCheckable(true);
        b->setText(text);
        b->setGeometry(x, y, 40, 22);
    };
    toggle(btnTop, "btnTop", QStringLiteral("\u2191"), 105, 2);
    toggle(btnBottom, "btnBottom", QStringLiteral("\u2193"), 105, 136);
    toggle(btnLeft, "btnLeft", QStringLiteral("\u2190"), 14, 68);
    toggle(btnRight, "btnRight", QStringLiteral("\u2192"), 196, 68);
    toggle(btnAll, "btnAll", QStringLiteral("\u25a1"), 14, 136);
    const auto color = [this](QToolButton*& b, const char* nom, int x, int y) {
        b = new QToolButton(MarcBorders);
        b->setObjectName(QLatin1String(nom));
        b->setGeometry(x, y, 26, 22);
        // Starts without a colour; the property must exist before it is read, because a missing
        // one would read as 0 instead of -1.
        PosaTagColor(b, -1);
        connect(b, &QToolButton::clicked, this, [this, b] { TriaColor(b); });
    };
    color(btnTopColor, "btnTopColor", 148, 2);
    color(btnBottomColor, "btnBottomColor", 148, 136);
    color(btnLeftColor, "btnLeftColor", 14, 92);
    color(btnRightColor, "btnRightColor", 196, 92);
    color(btnAllColor, "btnAllColor", 14, 160);
    btnDibujarMarco = new QToolButton(MarcBorders);
    btnDibujarMarco->setObjectName(QStringLiteral("btnDibujarMarco"));
    btnDibujarMarco->setCheckable(true);
    btnDibujarMarco->setGeometry(105, 170, 130, 24);
    PrimerCamp = Punteado;

    connect(Punteado, &QCheckBox::toggled, this, [this] { PuntejatCanviat(); });
    connect(Doble, &QCheckBox::toggled, this, [this] { DobleCanviat(); });
    connect(Ancho, &QSpinBox::valueChanged, this, [this] { Repinta(); });
    connect(Espacio, &QSpinBox::valueChanged, this, [this] { Repinta(); });
    connect(PorcentajeSombra, &QSpinBox::valueChanged, this, [this] { Repinta(); });
    // Colour 0 means no shading, so its percentage drops to 0. Choosing another colour leaves the
    // percentage as it is.
    connect(ColorSombra, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i <= 0)
            PorcentajeSombra->setValue(0);
        Repinta();
    });
    // Inverts the top side and copies the result to the four. With just the top border on, a click
    // turns all of them off; with just the left one on, it turns all of them on. setChecked does
    // not emit clicked, so the sides' own handlers stay quiet.
    connect(btnAll, &QToolButton::clicked, this, [this] {
        // The top button leads; the other sides follow it.
        const bool estat = !btnTop->isChecked();
        for (QToolButton* b : {btnTop, btnBottom, btnLeft, btnRight})
            b->setChecked(estat);
        Repinta();
        BotoINT->setFocus();
    });
    for (QToolButton* b : {btnTop, btnBottom, btnLeft, btnRight, btnDibujarMarco})
        connect(b, &QToolButton::clicked, this, [this] {
            Repinta();
            BotoINT->setFocus();
        });
}

void TZ72EditorRTFCeldas::FormCreate()
{
    TZ72EditorRTFDialeg::FormCreate();
    Titol->setText(T(700, "Bordes y Sombreado"));
    MarcEstilo->setTitle(T(701, "Estilo"));
    Punteado->setText(T(702, "Punteado"));
    Doble->setText(T(703, "Doble"));
    LAncho->setText(T(704, "Ancho"));
    LEspacio->setText(T(705, "Espacio"));
    MarcSombra->setTitle(T(706, "Sombreado"));
    MarcBorders->setTitle(T(707, "Bordes"));
    btnDibujarMarco->setText(T(708, "Dibujar Marco"));
    resize(520, 340);

    // The handlers of these two boxes change each other's state, so they are kept silent while
    // loading. The enabled states they would have set are set by hand further down.
    Punteado->blockSignals(true);
    Doble->blockSignals(true);
    Punteado->setChecked(Opcio(Opcions, "Punteado"));
    // Dotted and double exclude each other; if the options ask for both, dotted wins.
    Doble->setChecked(!Punteado->isChecked() && Opcio(Opcions, "Doble"));
    Punteado->blockSignals(false);
    Doble->blockSignals(false);
    // Twips to whole points, 20 to a point: 30 twips show as 2 pt. The spin box stops at 9, so 240
    // twips (12 pt) show as 9 and would be written back as 180.
    Ancho->setValue(qRound(OpcioInt(Opcions, "Ancho") / 20.0));
    Espacio->setValue(qRound(OpcioInt(Opcions, "Espacio") / 20.0));
    // Keeps the colour handler, which zeroes the percentage for colour 0, from running while the
    // stored values load.
    ColorSombra->blockSignals(true);
    ColorSombra->setCurrentIndex(qBound(0, OpcioInt(Opcions, "ColorSombra"), 15));
    ColorSombra->blockSignals(false);
    PorcentajeSombra->setValue(OpcioInt(Opcions, "PorcentajeSombra", 100));
    btnAll->setChecked(Opcio(Opcions, "btnAll"));
    btnTop->setChecked(Opcio(Opcions, "btnTop"));
    btnBottom->setChecked(Opcio(Opcions, "btnBottom"));
    btnLeft->setChecked(Opcio(Opcions, "btnLeft"));
    btnRight->setChecked(Opcio(Opcions, "btnRight"));
    PosaTagColor(btnAllColor, OpcioInt(Opcions, "btnAllColor", -1));
    PosaTagColor(btnTopColor, OpcioInt(Opcions, "btnTopColor", -1));
    PosaTagColor(btnBottomColor, OpcioInt(Opcions, "btnBottomColor", -1));
    PosaTagColor(btnLeftColor, OpcioInt(Opcions, "btnLeftColor", -1));
    PosaTagColor(btnRightColor, OpcioInt(Opcions, "btnRightColor", -1));
    btnDibujarMarco->setChecked(false);
    Doble->setEnabled(!Punteado->isChecked());
    Punteado->setEnabled(!Doble->isChecked());
    Ancho->setEnabled(!Punteado->isChecked());
    LAncho->setEnabled(!Punteado->isChecked());
    // Also derives btnAll from the four sides, so the value loaded for it above gives way to what
    // the sides say.
    Repinta();
    RefrescaBotonsSegonsPosicio();
}

int TZ72EditorRTFCeldas::TagColor(const QToolButton* parBoto)
{
    return parBoto->property("Tag").toInt();
}

// Brings any number outside 0 to 15 to -1, "no colour chosen", and keeps the icon in step with the
// stored value. Setting the property elsewhere would leave the two out of step.
void TZ72EditorRTFCeldas::PosaTagColor(QToolButton* parBoto, int parNumero)
{
    const int n = parNumero < 0 || parNumero > 15 ? -1 : parNumero;
    parBoto->setProperty("Tag", n);
    parBoto->setIcon(IconaColor(n));
}

// Lets the user pick a colour for one side; the button for all sides also passes it to the other
// four. A dismissed picker returns -1 and changes nothing, and the range test covers answers from
// an installed OnTria too.
void TZ72EditorRTFCeldas::TriaColor(QToolButton* parBoto)
{
    const int n = tZ72SelectorColor16::Tria(parBoto);
    if (n >= 0 && n < 16) {
        PosaTagColor(parBoto, n);
        if (parBoto == btnAllColor)
            for (QToolButton* b : {btnTopColor, btnBottomColor, btnLeftColor, btnRightColor})
                PosaTagColor(b, n);
        Repinta();
    }
    BotoINT->setFocus();
}

// Keeps dotted and double exclusive. Clearing Doble here may run DobleCanviat, which just enables
// Punteado again and does not toggle it, so the two handlers cannot loop. Removing the dots
// unlocks the width but does not restore the earlier one.
void TZ72EditorRTFCeldas::PuntejatCanviat()
{
    if (Punteado->isChecked()) {
        Doble->setChecked(false);
        Doble->setEnabled(false);
        // A dotted border is one point wide at most.
        if (Ancho->value() >= 2)
            Ancho->setValue(1);
        Ancho->setEnabled(false);
        LAncho->setEnabled(false);
    } else {
        Doble->setEnabled(true);
        Ancho->setEnabled(true);
        LAncho->setEnabled(true);
    }
    Repinta();
}

// The counterpart of PuntejatCanviat, with the same exclusion; the width stays editable for a
// double border.
void TZ72EditorRTFCeldas::DobleCanviat()
{
    if (Doble->isChecked()) {
        Punteado->setChecked(false);
        Punteado->setEnabled(false);
    } else {
        Punteado->setEnabled(true);
    }
    Repinta();
}

// Called after each change in the dialog. btnAll is recomputed first, so it shows as pressed
// exactly when the four sides are on, whatever its own click did to it.
void TZ72EditorRTFCeldas::Repinta()
{
    btnAll->setChecked(btnTop->isChecked() && btnBottom->isChecked() && btnLeft->isChecked() && btnRight->isChecked());
    MuestraBorders->update();
}

// Draws a sample text in a box with the chosen spacing, shading and borders, straight from the
// controls. One point is drawn as one pixel.
void TZ72EditorRTFCeldas::PintaMostra(QPainter& p, const QRect& parArea)
{
    p.fillRect(parArea, Qt::white);
    QFont f = p.font();
    f.setPixelSize(14);
    p.setFont(f);
    const QString text = QStringLiteral("  Test  ");
    const QSize mt = p.fontMetrics().size(Qt::TextSingleLine, text);
    const int espai = Espacio->value();  // points: twips / 20 as pixels
    // The text's size centred in the area and grown by the spacing on each side: a spacing of 5
    // makes the box 10 pixels wider and higher.
    const QRect caixa(parArea.center().x() - mt.width() / 2 - espai, parArea.center().y() - mt.height() / 2 - espai,
                      mt.width() + 2 * espai, mt.height() + 2 * espai);
    QColor fons = Qt::white;
    if (ColorSombra->currentIndex() > 0) {
        const QColor c = ColorRTF16(ColorSombra->currentIndex());
        // The percentage is passed in hundredths, so 25 % goes in as 2500.
        fons = ColorOmbraRTF(c, Qt::white, PorcentajeSombra->value() * 100);
    }
    p.fillRect(caixa, fons);
    // The text takes the inverse of the background: black on white, white on black.
    p.setPen(QColor(255 - fons.red(), 255 - fons.green(), 255 - fons.blue()));
    p.drawText(caixa, Qt::AlignCenter, text);
    // A width of 0 still draws a one-pixel line, so that a side that is switched on can be seen.
    const int ample = qMax(1, Ancho->value());
    const bool marc = btnDibujarMarco->isChecked();
    // Draws one side if its button is on, or regardless of it while btnDibujarMarco is pressed.
    // The point gives the outward direction for the second line of a double border.
    const auto costat = [&](QToolButton* b, QToolButton* bColor, QLine linia, QPoint fora) {
        if (!marc && !b->isChecked())
            return;
        const int tag = TagColor(bColor);
        // Both -1 (no colour) and 0 are drawn in black.
        QPen pen(tag <= 0 ? QColor(Qt::black) : ColorRTF16(tag), ample, Punteado->isChecked() ? Qt::DotLine : Qt::SolidLine);
        p.setPen(pen);
        p.drawLine(linia);
        if (Doble->isChecked()) {
            // The second line lies the line's width plus two pixels further out: a width of 3 puts
            // it 5 pixels away.
            const int d = ample + 2;
            p.drawLine(linia.translated(fora * d));
        }
    };
    costat(btnTop, btnTopColor, QLine(caixa.topLeft(), caixa.topRight()), QPoint(0, -1));
    costat(btnBottom, btnBottomColor, QLine(caixa.bottomLeft(), caixa.bottomRight()), QPoint(0, 1));
    costat(btnLeft, btnLeftColor, QLine(caixa.topLeft(), caixa.bottomLeft()), QPoint(-1, 0));
    costat(btnRight, btnRightColor, QLine(caixa.topRight(), caixa.bottomRight()), QPoint(1, 0));
}

// Writes widths and spacing in twips (3 pt becomes 60) and the colours as 0 to 15, or -1 where
// none was chosen. btnDibujarMarco is not written: it affects just the sample.
void TZ72EditorRTFCeldas::EscriuOpcions()
{
    Opcions.fPosaValorOpcio(QStringLiteral("Punteado"), Punteado->isChecked());
    // Dotted wins here as well, so the options cannot leave with both styles set.
    Opcions.fPosaValorOpcio(QStringLiteral("Doble"), Doble->isChecked() && !Punteado->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("Ancho"), Ancho->value() * 20);
    Opcions.fPosaValorOpcio(QStringLiteral("Espacio"), Espacio->value() * 20);
    Opcions.fPosaValorOpcio(QStringLiteral("ColorSombra"), ColorSombra->currentIndex());
    Opcions.fPosaValorOpcio(QStringLiteral("PorcentajeSombra"), PorcentajeSombra->value());
    Opcions.fPosaValorOpcio(QStringLiteral("btnAll"), btnAll->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("btnTop"), btnTop->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("btnBottom"), btnBottom->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("btnLeft"), btnLeft->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("btnRight"), btnRight->isChecked());
    Opcions.fPosaValorOpcio(QStringLiteral("btnAllColor"), TagColor(btnAllColor));
    Opcions.fPosaValorOpcio(QStringLiteral("btnTopColor"), TagColor(btnTopColor));
    Opcions.fPosaValorOpcio(QStringLiteral("btnBottomColor"), TagColor(btnBottomColor));
    Opcions.fPosaValorOpcio(QStringLiteral("btnLeftColor"), TagColor(btnLeftColor));
    Opcions.fPosaValorOpcio(QStringLiteral("btnRightColor"), TagColor(btnRightColor));
    done(mrOk);
}

// ---- Hyperlink ----

TZ72EditorRTFHyperLinks::TZ72EditorRTFHyperLinks(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72EditorRTFDialeg(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("Z72EditorRTFHyperLinks"));
    Link = new QLineEdit(this);
    Link->setObjectName(QStringLiteral("Link"));
    Link->setGeometry(24, 60, 460, 24);
    LabelLink = new QLabel(this);
    LabelLink->setObjectName(QStringLiteral("LabelLink"));
    LabelLink->setGeometry(24, 90, 460, 40);
    LabelLink->setWordWrap(true);
    PrimerCamp = Link;
}

void TZ72EditorRTFHyperLinks::FormCreate()
{
    TZ72EditorRTFDialeg::FormCreate();
    Titol->setText(T(690, "Crear/Modificar Hyperlink"));
    LabelLink->setText(T(691, "Ejemplos: https://www.empresa.es  o  mailto:info@empresa.es"));
    resize(510, 220);
    // A missing option gives an empty field, ready for a new link.
    Link->setText(Opcions.fBuscaValorOpcio(QStringLiteral("Link")).toString());
    Link->setFocus();
    RefrescaBotonsSegonsPosicio();
}

// The address is trimmed but not checked: an empty one is accepted too and returned with mrOk, so
// the caller has to deal with both cases.
void TZ72EditorRTFHyperLinks::EscriuOpcions()
{
    Opcions.fPosaValorOpcio(QStringLiteral("Link"), Link->text().trimmed());
    done(mrOk);
}
