/*
 * Builds and runs the property dialogs of the floor plan's tables, zones, walls, floors and
 * ornaments on one shared base. A dialog receives a pointer to the object's data, fills its
 * controls from it and writes back into the same object on acceptance. Where a picture can be
 * chosen, a hidden combo box holds the choice and a painted grid shows it, with cell positions
 * taken from one common list. User pictures go to the company's database at once, so cancelling
 * the dialog does not undo them. Optional callbacks let the owner check numbers, resize tables and
 * add or remove zones.
 */
#include "VQ.Taules.Generador.Propietats.h"

#include "VQ.Taules.Abstracte.h"
#include "VQ.Taules.Dibuix.h"
#include "VQ.Taules.ImatgesUsuari.h"
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Dlg.h"

#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

namespace {

QString Tx(int id, const char* parDefecte)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(parDefecte));
}

// Whether the picture of a choice item exists (the colour and the built-in ones always do).
constexpr int RolExisteix = Qt::UserRole + 1;
// Painting, hit testing and the grid's size all use these two values, so a cell is found where it
// was drawn.
constexpr int MidaCella = 60, ColumnesGraella = 5;

// The picture grid: paints through its dialog and hands the mouse and the Delete key back to it.
class tGraellaImatges : public QWidget {
public:
    explicit tGraellaImatges(TVQTADEFAF* parDialeg) : QWidget(parDialeg), fDialeg(parDialeg)
    {
        setObjectName(QStringLiteral("DrawGridImatges"));
        // The grid must be able to hold the focus, because the Delete key removes a picture only
        // while it does.
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        fDialeg->PintaGraellaImatges(p);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        setFocus();
        // The local position finds the cell, the global one places the context menu.
        fDialeg->ClicaGraellaImatges(e->position().toPoint(), e->button(), e->globalPosition().toPoint());
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        // The first press of the double click has already chosen a cell. This test ignores a
        // double click outside the chosen cell, such as one on the empty area or on the
        // new-picture cell.
        if (e->button() == Qt::LeftButton && !fDialeg->RectCellaImatge(fDialeg->ImatgeEscollida()).isEmpty() &&
            fDialeg->RectCellaImatge(fDialeg->ImatgeEscollida()).contains(e->position().toPoint()))
            fDialeg->DobleClicGraellaImatges();
    }

private:
    // Not owned. It is kept apart from the widget's parent because the scroll area takes the grid
    // over as its child.
    TVQTADEFAF* fDialeg;
};

}  // namespace

// An installed hook answers in place of the file dialog. An empty text means that no file was
// chosen.
QString DemanaFitxerImatgeTaules(QWidget* parPare)
{
    if (OnDemanaFitxerImatgeTaules)
        return OnDemanaFitxerImatgeTaules(parPare);
    return QFileDialog::getOpenFileName(parPare, QStringLiteral("Abrir imagen"), InstallRoot(),
                                        QStringLiteral("Imágenes (*.jpg *.jpeg *.png *.bmp)"));
}

// Builds the frame common to the dialogs: an empty form above the two buttons. The derived
// constructors then add their rows in the order in which they are to appear.
TVQTADEFAF::TVQTADEFAF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72FinestraF(aOwner, parNumFinestra, parOpcions)
{
    setWindowTitle(QStringLiteral(" Distribución de Mesas"));
    // Full access to operation 50008 is needed to change anything; without it the dialog only
    // shows the values.
    fAccesTotal = NivellAccesOperacio(50008) == AcTotal;
    auto* v = new QVBoxLayout(this);
    fCos = new QWidget(this);
    new QFormLayout(fCos);
    v->addWidget(fCos);
    auto* botons = new QHBoxLayout;
    BotoINT = new QPushButton(Tx(50370, "Aceptar"), this);
    BotoINT->setObjectName(QStringLiteral("BotoINT"));
    BotoESC = new QPushButton(Tx(50371, "Cancelar"), this);
    BotoESC->setObjectName(QStringLiteral("BotoESC"));
    botons->addStretch();
    botons->addWidget(BotoINT);
    botons->addWidget(BotoESC);
    v->addLayout(botons);
    connect(BotoINT, &QPushButton::clicked, this, [this] { Accepta(); });
    connect(BotoESC, &QPushButton::clicked, this, &QDialog::reject);
    ComboImatges = new QComboBox(this);
    ComboImatges->setObjectName(QStringLiteral("ComboImatges"));
    // The combo box is never shown: it serves as the list of choices with their numbers and the
    // mark that tells whether a picture exists.
    ComboImatges->hide();
}

void TVQTADEFAF::AfegeixFila(const QString& parEtiqueta, QWidget* parControl)
{
    static_cast<QFormLayout*>(fCos->layout())->addRow(parEtiqueta, parControl);
    ++fFiles;
}

// Fills the choices and adds the grid's row. parColor is the number that stands for a plain
// colour, parPrimer the first built-in picture, and a negative parPrimerUsuari means no user
// pictures.
void TVQTADEFAF::PreparaImatges(int parColor, int parPrimer, int parPrimerUsuari)
{
    fColorImatge = parColor;
    fPrimerUsuari = parPrimerUsuari;
    ComboImatges->clear();
    fImatgesCella.clear();
    // The colour must stay at index 0: EscullImatge falls back to that index and CellesImatges
    // starts its loop after it.
    ComboImatges->addItem(Tx(50356, "Color"), parColor);
    ComboImatges->setItemData(0, true, RolExisteix);
    for (int n = parPrimer;; ++n) {
        const QImage img = ImatgeIncorporada(n);
        // The built-in pictures are numbered without gaps; the first number without one ends the
        // search.
        if (img.isNull())
            break;
        fImatgesCella.insert(n, img);
        ComboImatges->addItem(QStringLiteral("%1").arg(n), n);
        ComboImatges->setItemData(ComboImatges->count() - 1, true, RolExisteix);
    }
    DrawGridImatges = new tGraellaImatges(this);
    ScrollImatges = new QScrollArea(this);
    ScrollImatges->setObjectName(QStringLiteral("ScrollImatges"));
    ScrollImatges->setWidget(DrawGridImatges);
    ScrollImatges->setWidgetResizable(false);
    ScrollImatges->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollImatges->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Five columns and three rows are visible, 300 by 180 pixels plus the scroll bar and 4 for the
    // frame; the rest is reached by scrolling.
    ScrollImatges->setFixedSize(ColumnesGraella * MidaCella + ScrollImatges->verticalScrollBar()->sizeHint().width() + 4,
                                3 * MidaCella + 4);
    AfegeixFila(Tx(50351, "Imagen"), ScrollImatges);
    connect(ComboImatges, &QComboBox::currentIndexChanged, this, [this] {
        HabilitaImatgesUsuari();
        if (DrawGridImatges) {
            DrawGridImatges->update();
            const QRect r = RectCellaImatge(ImatgeEscollida());
            // A margin of half a cell around the centre brings the full height of the chosen cell
            // into view.
            if (!r.isEmpty())
                ScrollImatges->ensureVisible(r.center().x(), r.center().y(), 0, MidaCella / 2);
        }
    });
    if (parPrimerUsuari >= 0) {
        const QString taula = TaulaImatgeUsuari(parPrimerUsuari);
        try {
            // Each slot up to the stored count gets an item, even an empty one, so that a
            // picture's number remains its slot plus the first user number.
            fNumImgsUsuari = NombreSlotsImatgesUsuari(tVQTPC_B::Connexio(), taula);
            for (int slot = 0; slot < fNumImgsUsuari; ++slot)
                ActualitzaItemUsuari(slot, ImatgeUsuari(tVQTPC_B::Connexio(), parPrimerUsuari + slot));
        } catch (const std::exception&) {
            // Without the company's pictures the dialog offers the built-in ones.
        }
        // The menu exists only where user pictures do, and other methods test it for null to tell
        // the two cases apart.
        MenuImatges = new QMenu(this);
        MenuItemLeer = MenuImatges->addAction(Tx(50365, "Leer Imagen"));
        MenuItemEsborrar = MenuImatges->addAction(Tx(50366, "Eliminar Imagen"));
        // True puts the file into the chosen user slot; a left click on the new-picture cell
        // passes false and takes a free slot.
        connect(MenuItemLeer, &QAction::triggered, this, [this] { LlegeixImatgeUsuari(true); });
        connect(MenuItemEsborrar, &QAction::triggered, this, [this] { EsborraImatgeUsuariEscollida(); });
    }
    AjustaGraellaImatges();
}

// The range is half open, and a dialog without user pictures has a negative start, which makes the
// answer false for any number.
bool TVQTADEFAF::EsImatgeUsuari(int parNumero) const
{
    return fPrimerUsuari >= 0 && parNumero >= fPrimerUsuari && parNumero < fPrimerUsuari + SlotsImatgesUsuari;
}

// Gives the cells in drawing order: built-in pictures, the colour, the user slots and, where
// allowed, the new-picture cell. With built-ins 201 to 203, the colour 200 and user slots 260 and
// 261 this is 201, 202, 203, 200, 260, 261, new.
QList<int> TVQTADEFAF::CellesImatges() const
{
    QList<int> c, usuari;
    for (int i = 1; i < ComboImatges->count(); ++i) {
        const int n = ComboImatges->itemData(i).toInt();
        (EsImatgeUsuari(n) ? usuari : c) << n;
    }
    c << fColorImatge << usuari;
    if (fPrimerUsuari >= 0)
        c << CellaNovaImatge;
    return c;
}

QRect TVQTADEFAF::RectCellaImatge(int parNumero) const
{
    const qsizetype k = CellesImatges().indexOf(parNumero);
    if (k < 0)
        return {};
    // Position 7 is column 2 of row 1, so its cell starts at (120, 60). A number that is not in
    // the list gives an empty rectangle, which callers test for.
    return QRect(int(k % ColumnesGraella) * MidaCella, int(k / ColumnesGraella) * MidaCella, MidaCella, MidaCella);
}

void TVQTADEFAF::AjustaGraellaImatges()
{
    if (!DrawGridImatges)
        return;
    // The built-in pictures, the user slots and the two fixed cells, with a spare row.
    const int incorporades = int(CellesImatges().size()) - fNumImgsUsuari - (fPrimerUsuari >= 0 ? 2 : 1);
    // Rounded down and then raised by one row: 12 built-in and 3 user pictures make 17 / 5 + 1 = 4
    // rows, while a full 20 cells give 5, the last one empty.
    const int files = (incorporades + fNumImgsUsuari + 2) / ColumnesGraella + 1;
    DrawGridImatges->resize(ColumnesGraella * MidaCella, files * MidaCella);
    DrawGridImatges->update();
}

void TVQTADEFAF::PintaGraellaImatges(QPainter& p)
{
    p.fillRect(DrawGridImatges->rect(), DrawGridImatges->palette().color(QPalette::Base));
    const QList<int> celles = CellesImatges();
    // With nothing selected no cell gets a frame; ImatgeEscollida alone would answer with the
    // colour's number here.
    const int escollida = ComboImatges->currentIndex() < 0 ? -1 : ImatgeEscollida();
    QFont lletra(QStringLiteral("Arial"));
    lletra.setPixelSize(13);
    p.setFont(lletra);
    // Writes two centred lines, 10 and 30 pixels below the top of the cell.
    const auto duesLinies = [&p](const QRect& r, const QColor& color, const QString& a, const QString& b) {
        p.setPen(color);
        p.drawText(QRect(r.left(), r.top() + 10, r.width(), 20), Qt::AlignHCenter | Qt::AlignTop, a);
        p.drawText(QRect(r.left(), r.top() + 30, r.width(), 20), Qt::AlignHCenter | Qt::AlignTop, b);
    };
    for (int k = 0; k < celles.size(); ++k) {
        const int n = celles[k];
        const QRect r(k % ColumnesGraella * MidaCella, k / ColumnesGraella * MidaCella, MidaCella, MidaCella);
        if (n == CellaNovaImatge) {
            p.fillRect(r, Qt::white);
            duesLinies(r, Qt::black, Tx(50358, "Nueva"), Tx(50359, "imagen"));
        } else if (n == fColorImatge) {
            const QColor c = ColorQt(ColorFijo);
            p.fillRect(r, c);
            // The text takes the inverse of the fill so that it stands out: on (255, 200, 0) it is
            // drawn in (0, 55, 255).
            duesLinies(r, QColor(255 - c.red(), 255 - c.green(), 255 - c.blue()), Tx(50356, "Color"), Tx(50357, "fijo"));
        } else if (const QImage img = fImatgesCella.value(n); img.isNull()) {
            // A user slot whose picture is missing: a red cross.
            p.fillRect(r, Qt::white);
            p.setPen(QPen(Qt::red, 2));
            p.drawLine(r.topLeft() + QPoint(2, 2), r.bottomRight() - QPoint(2, 2));
            p.drawLine(r.topRight() + QPoint(-2, 2), r.bottomLeft() + QPoint(2, -2));
        } else {
            // The picture keeps its proportions and is centred: one of 120 by 60 becomes 60 by 30
            // and starts 15 pixels below the top of the cell.
            const QSize mida = img.size().scaled(r.size(), Qt::KeepAspectRatio);
            const QRect desti(r.left() + (r.width() - mida.width()) / 2, r.top() + (r.height() - mida.height()) / 2,
                              mida.width(), mida.height());
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(desti, img);
        }
        if (n == escollida) {
            p.setPen(QPen(DrawGridImatges->palette().color(QPalette::Highlight), 1));
            p.setBrush(Qt::NoBrush);
            // Three nested outlines make a frame 3 pixels thick. The extra -1 is there because
            // drawRect with a pen of width 1 reaches one pixel past the rectangle's right and
            // bottom.
            for (int m = 0; m < 3; ++m)
                p.drawRect(r.adjusted(m, m, -1 - m, -1 - m));
        }
    }
}

// Turns a point into a cell and acts on it: the left button chooses, reads a new picture or opens
// the colour choice, the right one chooses and offers the menu.
void TVQTADEFAF::ClicaGraellaImatges(QPoint parPunt, Qt::MouseButton parBoto, QPoint parGlobal)
{
    const QList<int> celles = CellesImatges();
    if (parPunt.x() < 0 || parPunt.y() < 0 || parPunt.x() >= ColumnesGraella * MidaCella)
        return;
    // The point (130, 70) gives 1 * 5 + 2 = 7, the reverse of RectCellaImatge.
    const int k = parPunt.y() / MidaCella * ColumnesGraella + parPunt.x() / MidaCella;
    // The cells after the new-picture cell are empty and cannot be chosen.
    if (k >= celles.size())
        return;
    const int n = celles[k];
    if (parBoto == Qt::RightButton) {
        if (n == CellaNovaImatge)
            return;
        EscullImatge(n);
        if (EsImatgeUsuari(n) && MenuImatges) {
            // Choosing the cell that is already chosen sends no change signal, so the menu items
            // are brought up to date here as well.
            HabilitaImatgesUsuari();
            MenuImatges->popup(parGlobal);
        }
        return;
    }
    if (parBoto != Qt::LeftButton)
        return;
    if (n == CellaNovaImatge) {
        LlegeixImatgeUsuari(false);
        return;
    }
    EscullImatge(n);
    if (n == fColorImatge && isVisible() && ColorDialogActivat) {
        const QColor c = QColorDialog::getColor(ColorQt(ColorFijo), this, QString(), QColorDialog::DontUseNativeDialog);
        // A cancelled colour dialog returns an invalid colour and the old one stays.
        if (c.isValid())
            ColorFijo = ColorDeQt(c);
        DrawGridImatges->update();
    }
}

// The choice item of a user slot, added (with any missing before it) or refreshed.
void TVQTADEFAF::ActualitzaItemUsuari(int parSlot, const QImage& parImatge)
{
    const int numero = fPrimerUsuari + parSlot;
    int i = ComboImatges->findData(numero);
    if (i < 0) {
        // Missing lower slots are added first, marked as not existing, so the items stay in slot
        // order: asking for slot 2 in an empty list adds 0, 1 and 2.
        for (int s = 0; s <= parSlot; ++s) {
            if (ComboImatges->findData(fPrimerUsuari + s) >= 0)
                continue;
            ComboImatges->addItem(QStringLiteral("%1").arg(fPrimerUsuari + s), fPrimerUsuari + s);
            ComboImatges->setItemData(ComboImatges->count() - 1, false, RolExisteix);
        }
        i = ComboImatges->findData(numero);
    }
    const bool existeix = !parImatge.isNull();
    // A null image is stored too; the grid draws the slot as a red cross.
    fImatgesCella.insert(numero, parImatge);
    ComboImatges->setItemData(i, existeix, RolExisteix);
    AjustaGraellaImatges();
}

void TVQTADEFAF::HabilitaImatgesUsuari()
{
    if (!MenuImatges)
        return;
    const int n = ImatgeEscollida();
    MenuItemLeer->setEnabled(fAccesTotal);
    // Deleting needs a user slot that holds a picture, whereas reading also works on an empty
    // slot.
    MenuItemEsborrar->setEnabled(fAccesTotal && EsImatgeUsuari(n) && ComboImatges->currentData(RolExisteix).toBool());
}

// An empty user slot can be selected, for instance to read a file into it, but it does not count
// as a valid choice.
bool TVQTADEFAF::ImatgeValida() const
{
    return ComboImatges->currentIndex() >= 0 && ComboImatges->currentData(RolExisteix).toBool();
}

bool TVQTADEFAF::ComprovaImatge()
{
    if (ImatgeValida())
        return true;
    MissatgeTaules(Tx(50362, "La imagen seleccionada no existe. Escoja otra."), mtInformation, 4);
    return false;
}

// Stores a file as a user picture and chooses it. The slot is the chosen one when asked for, else
// the first without a picture, else a new one at the end: if slot 1 of 0 to 2 is empty it is used,
// and if those three are full the next is 3, up to the limit.
bool TVQTADEFAF::LlegeixImatgeUsuari(bool parEnLEscollida)
{
    if (fPrimerUsuari < 0 || !fAccesTotal)
        return false;
    const int escollida = ImatgeEscollida();
    int slot = -1;
    if (parEnLEscollida && EsImatgeUsuari(escollida)) {
        slot = escollida - fPrimerUsuari;
    } else {
        for (int s = 0; s < fNumImgsUsuari && slot < 0; ++s)
            if (!ComboImatges->itemData(ComboImatges->findData(fPrimerUsuari + s), RolExisteix).toBool())
                slot = s;
        if (slot < 0) {
            if (fNumImgsUsuari >= SlotsImatgesUsuari)
                return false;
            slot = fNumImgsUsuari;
        }
    }
    const QString fitxer = DemanaFitxerImatgeTaules(this);
    if (fitxer.isEmpty())
        return false;
    QFile f(fitxer);
    if (!f.open(QIODevice::ReadOnly)) {
        MissatgeTaules(Tx(50363, "No se ha podido leer la imagen.") + QLatin1Char('\n') + f.errorString(), mtError, 4);
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (f.size() > MidaMaximaImatgeUsuari) {
        MissatgeTaules(Tx(50363, "No se ha podido leer la imagen.") + QLatin1Char('\n') +
                           QStringLiteral("La imagen excede el tamaño máximo admitido."),
                       mtError, 4);
        return false;
    }
    const QByteArray bytes = f.readAll();
    const QString taula = TaulaImatgeUsuari(fPrimerUsuari);
    dal::Connection& connexio = tVQTPC_B::Connexio();
    QString error;
    if (!GravaImatgeUsuari(connexio, taula, slot, bytes, QFileInfo(fitxer).suffix(), &error)) {
        MissatgeTaules(QStringLiteral("No se ha podido grabar la imagen:\n") + error, mtError, 4);
        return false;
    }
    // The picture is read back from the database to find out whether it can be decoded; one that
    // cannot is removed from its slot again.
    const QImage img = ImatgeUsuari(connexio, fPrimerUsuari + slot, &error);
    if (img.isNull()) {
        EsborraImatgeUsuari(connexio, taula, slot);
        MissatgeTaules(Tx(50363, "No se ha podido leer la imagen."), mtError, 4);
        return false;
    }
    // This only informs the user; the large picture is kept and used.
    if (img.width() > CostatRecomanatImatgeUsuari || img.height() > CostatRecomanatImatgeUsuari)
        MissatgeTaules(Tx(50364, "La imagen es mayor de 320 x 320 puntos: puede que no se vea bien."), mtInformation, 4);
    // Must be raised before ActualitzaItemUsuari, which works out the grid's height from this
    // count.
    fNumImgsUsuari = std::max(fNumImgsUsuari, slot + 1);
    ActualitzaItemUsuari(slot, img);
    // Tells the owner that the picture behind this number has changed, so that a copy it holds can
    // be replaced.
    if (OnImatgeUsuariCanviada)
        OnImatgeUsuariCanviada(fPrimerUsuari + slot);
    EscullImatge(fPrimerUsuari + slot);
    return true;
}

// Deletes the chosen user picture after a confirmation; any answer but 6 leaves it in place. It
// returns false when there is nothing to delete, access is missing or the database refuses.
bool TVQTADEFAF::EsborraImatgeUsuariEscollida()
{
    const int n = ImatgeEscollida();
    if (fPrimerUsuari < 0 || !fAccesTotal || n < fPrimerUsuari || n >= fPrimerUsuari + SlotsImatgesUsuari ||
        !ComboImatges->currentData(RolExisteix).toBool())
        return false;
    if (MissatgeTaules(Tx(50367, "¿Eliminar la imagen?"), mtWarning, 1 | 2) != 6)
        return false;
    QString error;
    if (!EsborraImatgeUsuari(tVQTPC_B::Connexio(), TaulaImatgeUsuari(n), n - fPrimerUsuari, &error)) {
        MissatgeTaules(QStringLiteral("No se ha podido eliminar la imagen:\n") + error, mtError, 4);
        return false;
    }
    // The item stays in the list with a null image, so the numbers of the other pictures, which
    // objects refer to, do not shift.
    ActualitzaItemUsuari(n - fPrimerUsuari, QImage());
    if (OnImatgeUsuariEsborrada)
        OnImatgeUsuariEsborrada(n);
    // The choice moves one cell back.
    const QList<int> celles = CellesImatges();
    // The emptied slot is still in the list, so its position can be looked up. For the first user
    // slot the cell before it is the plain colour.
    EscullImatge(celles.value(std::max<qsizetype>(0, celles.indexOf(n) - 1)));
    return true;
}

void TVQTADEFAF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Without focus on the grid the key goes on to the base, so Delete keeps its normal use in the
    // text fields.
    if (Key == Qt::Key_Delete && fPrimerUsuari >= 0 && DrawGridImatges && DrawGridImatges->hasFocus()) {
        EsborraImatgeUsuariEscollida();
        Key = 0;
        return;
    }
    TZ72FinestraF::FormKeyDown(Key, Shift);
}

void TVQTADEFAF::reject()
{
    // The object's own picture was deleted here: it takes the chosen one.
    const int i = ComboImatges->findData(fNumImgInicial);
    // Cancelling acts as accepting when the picture the object came with is a user slot that is
    // now empty and a valid one is chosen; otherwise the object would go on pointing at an empty
    // slot.
    if (fAccesTotal && fPrimerUsuari >= 0 && fNumImgInicial >= fPrimerUsuari && i >= 0 &&
        !ComboImatges->itemData(i, RolExisteix).toBool() && ImatgeValida()) {
        Accepta();
        // Accepta may refuse, for instance when a question is answered with no; the dialog is then
        // cancelled as usual.
        if (result() == QDialog::Accepted)
            return;
    }
    TZ72FinestraF::reject();
}

int TVQTADEFAF::ImatgeEscollida() const
{
    return ComboImatges->currentIndex() < 0 ? fColorImatge : ComboImatges->currentData().toInt();
}

void TVQTADEFAF::EscullImatge(int parNumero)
{
    // The first call comes from IndicaDades, so this keeps the number the object had when the
    // dialog opened; reject() compares with it.
    if (fNumImgInicial < 0)
        fNumImgInicial = parNumero;
    const int i = ComboImatges->findData(parNumero);
    // An unknown number falls back to index 0, the plain colour.
    ComboImatges->setCurrentIndex(i < 0 ? 0 : i);
    if (DrawGridImatges)
        DrawGridImatges->update();
}

// Applies the access level once the data is shown. The cancel button is left out, so the dialog
// can still be closed without access.
void TVQTADEFAF::Habilita()
{
    fCos->setEnabled(fAccesTotal);
    BotoINT->setEnabled(fAccesTotal);
    if (DrawGridImatges)
        DrawGridImatges->setEnabled(fAccesTotal);
    HabilitaImatgesUsuari();
}

// --- Table ---

TVQTADEFTF::TVQTADEFTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTADEFAF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTADEFTF"));
    setWindowTitle(Tx(50500, "Propiedades de la Mesa"));
    NumTaula = new QLineEdit(this);
    NumTaula->setObjectName(QStringLiteral("NumTaula"));
    // Up to three digits. The field may also be empty, which reads as 0, the value for no number.
    NumTaula->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), NumTaula));
    AfegeixFila(Tx(50501, "Num Taula"), NumTaula);
    ComboTarifa = new QComboBox(this);
    ComboTarifa->setObjectName(QStringLiteral("ComboTarifa"));
    // The index is cast straight to the tariff value, so the order of the entries must match the
    // enumeration; the same goes for the billing list below.
    ComboTarifa->addItems({QStringLiteral("   La de la zona"), QStringLiteral("1 Tarifa 1"), QStringLiteral("2 Tarifa 2"),
                           QStringLiteral("3 Tarifa 3")});
    AfegeixFila(Tx(50502, "Tarifa"), ComboTarifa);
    ComboSisFact = new QComboBox(this);
    ComboSisFact->setObjectName(QStringLiteral("ComboSisFact"));
    ComboSisFact->addItems({QStringLiteral("  El de la Zona"), QStringLiteral("F Factura"), QStringLiteral("T Ticket")});
    AfegeixFila(Tx(50504, "Sistema Facturación"), ComboSisFact);
    auto* forma = new QWidget(this);
    auto* h = new QHBoxLayout(forma);
    h->setContentsMargins(0, 0, 0, 0);
    RadioQuadrada = new QRadioButton(QStringLiteral("Quadrada"), forma);
    RadioQuadrada->setObjectName(QStringLiteral("RadioQuadrada"));
    RadioRodona = new QRadioButton(QStringLiteral("Rodona"), forma);
    RadioRodona->setObjectName(QStringLiteral("RadioRodona"));
    h->addWidget(RadioQuadrada);
    h->addWidget(RadioRodona);
    AfegeixFila(Tx(50506, "Forma"), forma);
    NumCadires = new QLineEdit(this);
    NumCadires->setObjectName(QStringLiteral("NumCadires"));
    NumCadires->setMaxLength(10);
    NumCadires->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), NumCadires));
    AfegeixFila(Tx(50508, "Num. Sillas"), NumCadires);
    LValors = new QLabel(Tx(50509, "(Indicar un valor o 4 valores separados por comas)"), this);
    AfegeixFila(QString(), LValors);
    Angle = new QLineEdit(this);
    Angle->setObjectName(QStringLiteral("Angle"));
    Angle->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Angle));
    AfegeixFila(Tx(50510, "Angle Primera Cadira") + QStringLiteral(" (") + Tx(50511, "Graus") + u')', Angle);
    // The two radio buttons exclude each other, so watching one of them is enough.
    connect(RadioQuadrada, &QRadioButton::toggled, this, [this] { MostraForma(); });
    connect(NumTaula, &QLineEdit::editingFinished, this, [this] { ValidaNumTaula(); });
    connect(NumCadires, &QLineEdit::editingFinished, this, [this] { ValidaNumCadires(); });
}

// Keeps the pointer, so the table must live as long as the dialog. parPlantilla marks the template
// for new tables, which needs no number of its own.
void TVQTADEFTF::IndicaDades(tVQDadesDibuixMesa* parMesa, bool parPlantilla)
{
    fMesa = parMesa;
    fPlantilla = parPlantilla;
    if (parPlantilla)
        setWindowTitle(Tx(50514, "Propiedades de las Mesas Nuevas"));
    NumTaula->setText(parMesa->NumTaula == 0 ? QString() : QString::number(parMesa->NumTaula));
    ComboTarifa->setCurrentIndex(int(parMesa->ObligaTarifa));
    ComboSisFact->setCurrentIndex(int(parMesa->ObligaSisFact));
    RadioRodona->setChecked(parMesa->EsRodona);
    RadioQuadrada->setChecked(!parMesa->EsRodona);
    NumCadires->setText(TextLlistaCadires(*parMesa));
    Angle->setText(parMesa->TRAnglePrimeraCadira == 0 ? QString() : QString::number(parMesa->TRAnglePrimeraCadira));
    // Called directly because the radio button sends no signal when its state does not change.
    MostraForma();
    Habilita();
}

void TVQTADEFTF::MostraForma()
{
    const bool rodona = RadioRodona->isChecked();
    LValors->setVisible(!rodona);
    Angle->setVisible(rodona);
    // The form layout made the label of the angle row, so it has to be hidden along with the
    // field.
    if (auto* f = static_cast<QFormLayout*>(fCos->layout()); f && f->labelForField(Angle))
        f->labelForField(Angle)->setVisible(rodona);
}

// An empty number only brings the focus back, while a number already in use also gives a message.
// Templates pass without a check.
bool TVQTADEFTF::ValidaNumTaula()
{
    if (fPlantilla || !fMesa)
        return true;
    const int n = NumTaula->text().toInt();
    if (n == 0) {
        NumTaula->setFocus();
        return false;
    }
    if (TestTaulaRepetida && TestTaulaRepetida(n)) {
        MissatgeTaules(Tx(50516, "Ese número de mesa ya existe."), mtInformation, 4);
        NumTaula->setFocus();
        NumTaula->selectAll();
        return false;
    }
    return true;
}

bool TVQTADEFTF::ValidaNumCadires()
{
    if (TotalLlistaCadires(NumCadires->text()) > 70) {
        MissatgeTaules(Tx(50517, "Una mesa no puede tener más de 70 sillas."), mtInformation, 4);
        // More than 70 chairs are replaced by the text 70: a list with a total of 75 loses its
        // split by sides.
        NumCadires->setText(QStringLiteral("70"));
        return false;
    }
    return true;
}

// Writes the fields into the table and closes the dialog, unless the number is refused or the user
// declines a needed enlargement.
void TVQTADEFTF::Accepta()
{
    if (!fMesa || !fAccesTotal)
        return;
    if (!ValidaNumTaula())
        return;
    // The result is not needed: a number that is too high has been corrected in the field by now,
    // and the corrected text is read below.
    ValidaNumCadires();
    // The old values serve twice: to detect a change of shape or chairs, and to undo the edit if
    // the enlargement is declined.
    tVQDadesDibuixMesa copia;
    copia.Assign(*fMesa);
    fMesa->NumTaula = NumTaula->text().toInt();
    fMesa->Info = fMesa->NumTaula == 0 ? QString() : QString::number(fMesa->NumTaula);
    fMesa->EsRodona = RadioRodona->isChecked();
    fMesa->ObligaTarifa = tVQObligaTarifa(qMax(0, ComboTarifa->currentIndex()));
    fMesa->ObligaSisFact = tVQObligaSisFact(qMax(0, ComboSisFact->currentIndex()));
    AplicaLlistaCadires(*fMesa, NumCadires->text());
    fMesa->TRAnglePrimeraCadira = Angle->text().toInt();
    const bool canviat = copia.EsRodona != fMesa->EsRodona || copia.TotalCadires != fMesa->TotalCadires
                         || copia.TQCadiresPosicionamentAutomatic != fMesa->TQCadiresPosicionamentAutomatic
                         || copia.TQCadiresLeft != fMesa->TQCadiresLeft || copia.TQCadiresRight != fMesa->TQCadiresRight
                         || copia.TQCadiresBottom != fMesa->TQCadiresBottom;
    // The question is asked after the new values are in the table, since its needed size depends
    // on them. With true the callback only tells whether the table is too small; with false it
    // does the resizing.
    if (!fPlantilla && canviat && ReferMidaTaulaSiCal && ReferMidaTaulaSiCal(true)) {
        if (MissatgeTaules(Tx(50515, "La mesa es demasiado pequeña para sus sillas. ¿Agrandarla?"), mtWarning, 4 | 8) != 1) {
            // Everything goes back to the old values and the dialog stays open with the user's
            // entries.
            fMesa->Assign(copia);
            return;
        }
        ReferMidaTaulaSiCal(false);
    }
    // No real width equals -1, so the table's cached picture counts as out of date and is painted
    // anew.
    fMesa->UltimWidth = -1;
    accept();
}

// --- Zone ---

TVQTADEFZF::TVQTADEFZF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTADEFAF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTADEFZF"));
    setWindowTitle(Tx(50400, "Propiedades de la Zona"));
    NomZona = new QLineEdit(this);
    NomZona->setObjectName(QStringLiteral("NomZona"));
    NomZona->setMaxLength(20);
    AfegeixFila(Tx(50401, "Nombre"), NomZona);
    ComboTarifa = new QComboBox(this);
    ComboTarifa->setObjectName(QStringLiteral("ComboTarifa"));
    ComboTarifa->addItems({QStringLiteral("   No Forzada"), QStringLiteral("1 Tarifa 1"), QStringLiteral("2 Tarifa 2"),
                           QStringLiteral("3 Tarifa 3")});
    AfegeixFila(Tx(50402, "Tarifa"), ComboTarifa);
    ComboSisFact = new QComboBox(this);
    ComboSisFact->setObjectName(QStringLiteral("ComboSisFact"));
    ComboSisFact->addItems({QStringLiteral("  No Forzada"), QStringLiteral("F Factura"), QStringLiteral("T Ticket")});
    AfegeixFila(Tx(50404, "Sistema Facturación"), ComboSisFact);
    EscalaCadiresiPlats = new QSlider(Qt::Horizontal, this);
    EscalaCadiresiPlats->setObjectName(QStringLiteral("EscalaCadiresiPlats"));
    EscalaCadiresiPlats->setRange(1, 5);
    EscalaCadiresiPlats->setTickPosition(QSlider::TicksBelow);
    AfegeixFila(Tx(50407, "Escala Plats i Cadires"), EscalaCadiresiPlats);
    CheckMostrarPlats = new QCheckBox(Tx(50408, "Mostrar Platos"), this);
    CheckMostrarPlats->setObjectName(QStringLiteral("CheckMostrarPlats"));
    AfegeixFila(QString(), CheckMostrarPlats);
    // For floors, 200 stands for the plain colour and the built-in pictures start at 201.
    PreparaImatges(200, 201, PrimeraImatgeUsuariTerra);
    Boto2LinA = new QPushButton(Tx(50409, "Añadir Zona"), this);
    Boto2LinA->setObjectName(QStringLiteral("Boto2LinA"));
    Boto2LinB = new QPushButton(Tx(50410, "Eliminar Zona"), this);
    Boto2LinB->setObjectName(QStringLiteral("Boto2LinB"));
    auto* zones = new QWidget(this);
    auto* h = new QHBoxLayout(zones);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(Boto2LinA);
    h->addWidget(Boto2LinB);
    AfegeixFila(QString(), zones);
    connect(Boto2LinA, &QPushButton::clicked, this, [this] { AfegeixZonaClick(); });
    connect(Boto2LinB, &QPushButton::clicked, this, [this] { EsborraZonaClick(); });
}

// Also used to switch the open dialog to another zone after a deletion, so it sets each field
// again and finishes with the zone buttons.
void TVQTADEFZF::IndicaDades(tVQDadesDibuixZona* parZona)
{
    fZona = parZona;
    NomZona->setText(parZona->Nom);
    ComboTarifa->setCurrentIndex(int(parZona->ObligaTarifa));
    ComboSisFact->setCurrentIndex(int(parZona->ObligaSisFact));
    EscalaCadiresiPlats->setValue(parZona->EscalaCadiraiPlats);
    CheckMostrarPlats->setChecked(parZona->MostrarPlats);
    ColorFijo = parZona->ColorFijo;
    EscullImatge(parZona->Dibujo);
    Habilita();
    HabilitaZones();
}

void TVQTADEFZF::HabilitaZones()
{
    const int n = NombreZones ? NombreZones() : 1;
    // Adding stops at 99 zones and deleting needs more than one, so a plan keeps at least one
    // zone. A missing callback disables its button.
    Boto2LinA->setEnabled(fAccesTotal && n < 99 && AfegeixZona);
    Boto2LinB->setEnabled(fAccesTotal && n > 1 && EsborraZona);
}

// Writes the fields into the zone without closing the dialog. It returns false, with the old
// values restored, when the user declines to enlarge tables that are too small for the new scale.
bool TVQTADEFZF::AplicaCanvis()
{
    if (!fZona)
        return false;
    tVQDadesDibuixZona copia;
    copia.Assign(*fZona);
    fZona->Nom = NomZona->text().left(20);
    fZona->Dibujo = ImatgeEscollida();
    fZona->ColorFijo = ColorFijo;
    fZona->ObligaTarifa = tVQObligaTarifa(qMax(0, ComboTarifa->currentIndex()));
    fZona->ObligaSisFact = tVQObligaSisFact(qMax(0, ComboSisFact->currentIndex()));
    fZona->EscalaCadiraiPlats = EscalaCadiresiPlats->value();
    fZona->MostrarPlats = CheckMostrarPlats->isChecked();
    // Only a larger scale can make tables too small, so going from 3 to 2 asks nothing. The check
    // comes after the assignment because it depends on the new scale.
    if (fAccesTotal && fZona->EscalaCadiraiPlats > copia.EscalaCadiraiPlats && ReferMidesZona && ReferMidesZona(true)) {
        if (MissatgeTaules(Tx(50411, "Hay mesas demasiado pequeñas para la nueva escala. ¿Agrandarlas?"), mtWarning, 4 | 8)
            != 1) {
            fZona->Assign(copia);
            return false;
        }
    }
    if (fAccesTotal && ReferMidesZona)
        ReferMidesZona(false);
    return true;
}

void TVQTADEFZF::Accepta()
{
    if (!fAccesTotal || !ComprovaImatge())
        return;
    if (AplicaCanvis())
        accept();
}

void TVQTADEFZF::AfegeixZonaClick()
{
    // The edits of the present zone are applied first; if they are refused, no zone is added.
    if (!AfegeixZona || !AplicaCanvis())
        return;
    tVQDadesDibuixZona* nova = AfegeixZona();
    if (!nova)
        return;
    fZona = nova;
    NomZona->clear();
    // The new zone takes over the values still shown in the dialog, apart from the name, which was
    // just cleared.
    AplicaCanvis();
    HabilitaZones();
    MissatgeTaules(Tx(50413, "Zona añadida. Indique su nombre."), mtInformation, 4);
    NomZona->setFocus();
}

void TVQTADEFZF::EsborraZonaClick()
{
    if (!EsborraZona)
        return;
    if (MissatgeTaules(Tx(50412, "¿Eliminar la zona y todos sus objetos?"), mtWarning, 1 | 2) != 6)
        return;
    // The callback returns the zone that is active afterwards. The dialog must move to it, as its
    // pointer still refers to the deleted zone's data.
    if (tVQDadesDibuixZona* activa = EsborraZona())
        IndicaDades(activa);
}

// --- Wall or floor ---

TVQTADEFPF::TVQTADEFPF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTADEFAF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTADEFPF"));
    setWindowTitle(Tx(50460, "Propiedades Paredes y Suelos"));
    ComboBoxForma = new QComboBox(this);
    ComboBoxForma->setObjectName(QStringLiteral("ComboBoxForma"));
    // The position plus one is the stored shape, 1 to 5, so the order must not change.
    ComboBoxForma->addItems({QStringLiteral("1. Pared Horizontal"), QStringLiteral("2. Pared Vertical"),
                             QStringLiteral("3. Pared Inclinada 1"), QStringLiteral("4. Pared Inclinada 2"),
                             QStringLiteral("5. Suelo")});
    AfegeixFila(Tx(50461, "Forma"), ComboBoxForma);
    AmpleMarc = new QSlider(Qt::Horizontal, this);
    AmpleMarc->setObjectName(QStringLiteral("AmpleMarc"));
    AmpleMarc->setRange(0, 10);
    AfegeixFila(Tx(50464, "Ancho Marco"), AmpleMarc);
    BotoColorMarc = new QPushButton(Tx(50466, "Cambiar"), this);
    BotoColorMarc->setObjectName(QStringLiteral("BotoColorMarc"));
    AfegeixFila(Tx(50465, "Color Marco "), BotoColorMarc);
    AmpleParetInclinada = new QSlider(Qt::Horizontal, this);
    AmpleParetInclinada->setObjectName(QStringLiteral("AmpleParetInclinada"));
    AmpleParetInclinada->setRange(0, 5000);
    AmpleParetInclinada->setPageStep(100);
    AmpleParetInclinada->setTickInterval(200);
    AmpleParetInclinada->setTickPosition(QSlider::TicksBelow);
    AfegeixFila(Tx(50467, "Ancho Pared Inclinada"), AmpleParetInclinada);
    PreparaImatges(200, 201, PrimeraImatgeUsuariTerra);
    connect(ComboBoxForma, &QComboBox::currentIndexChanged, this, [this] { HabilitaMarc(); });
    connect(AmpleMarc, &QSlider::valueChanged, this, [this] { HabilitaMarc(); });
    // The new colour is kept in the dialog and reaches the object only when it is accepted.
    connect(BotoColorMarc, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ColorQt(ColorMarco), this);
        if (c.isValid())
            ColorMarco = ColorDeQt(c);
    });
}

void TVQTADEFPF::IndicaDades(tVQDadesDibuixParedSuelo* parDades, bool parPlantilla)
{
    fDades = parDades;
    if (parPlantilla)
        setWindowTitle(Tx(50468, "Propiedades de las Paredes y Suelos Nuevos"));
    // A stored shape outside 1 to 5 is brought to the nearest valid one before it becomes an
    // index.
    ComboBoxForma->setCurrentIndex(qBound(1, parDades->Forma, 5) - 1);
    // Adding 1 undoes the cap applied in Accepta: 99 gives step 10 again, and 30 gives 31 / 10 =
    // 3.
    AmpleMarc->setValue((parDades->AnchoMarco9999 + 1) / 10);
    ColorMarco = parDades->ColorMarco;
    AmpleParetInclinada->setValue(parDades->AnchoParedInclinada9999);
    ColorFijo = parDades->ColorFijo;
    EscullImatge(parDades->Dibujo);
    Habilita();
    // Called directly, since controls set to the value they already had send no signal.
    HabilitaMarc();
}

// The frame's colour matters only with a frame wider than 0, and the width of a sloping wall only
// for shapes 3 and 4.
void TVQTADEFPF::HabilitaMarc()
{
    BotoColorMarc->setEnabled(fAccesTotal && AmpleMarc->value() > 0);
    const int forma = ComboBoxForma->currentIndex() + 1;
    AmpleParetInclinada->setEnabled(fAccesTotal && (forma == 3 || forma == 4));
}

void TVQTADEFPF::Accepta()
{
    if (!fDades || !fAccesTotal || !ComprovaImatge())
        return;
    fDades->Forma = ComboBoxForma->currentIndex() + 1;
    fDades->Dibujo = ImatgeEscollida();
    fDades->ColorFijo = ColorFijo;
    // Each slider step is worth 10, with the top step capped: 3 is stored as 30, and 10 as 99
    // instead of 100.
    fDades->AnchoMarco9999 = qMin(AmpleMarc->value() * 10, 99);
    fDades->ColorMarco = ColorMarco;
    fDades->AnchoParedInclinada9999 = AmpleParetInclinada->value();
    accept();
}

// --- Ornament ---

TVQTADEFOF::TVQTADEFOF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTADEFAF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTADEFOF"));
    setWindowTitle(Tx(50450, "Propiedades del Ornamento"));
    // An ornament has no rows but the picture grid; 100 is its plain colour and its built-in
    // pictures start at 101.
    PreparaImatges(100, 101, PrimeraImatgeUsuariOrnament);
}

void TVQTADEFOF::IndicaDades(tVQDadesDibuixOrnamento* parDades, bool parPlantilla)
{
    fDades = parDades;
    if (parPlantilla)
        setWindowTitle(Tx(50451, "Propiedades de los Ornamentos Nuevos"));
    ColorFijo = parDades->ColorFijo;
    // Besides selecting the cell, this first call records the ornament's original picture for
    // reject().
    EscullImatge(parDades->Dibujo);
    Habilita();
}

void TVQTADEFOF::Accepta()
{
    // An empty user slot is refused with a message, so the ornament never receives the number of a
    // missing picture here.
    if (!fDades || !fAccesTotal || !ComprovaImatge())
        return;
    fDades->Dibujo = ImatgeEscollida();
    fDades->ColorFijo = ColorFijo;
    accept();
}
