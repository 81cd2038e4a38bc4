/*
 * Runs the window in which a floor plan is edited: a tool is armed on the zones, and a click in a
 * zone places a copy of that tool's template. ActivaEina gives each zone a preview sprite through
 * PosaCursor, and the callbacks set by ConfiguraZona bring clicks, resize limits and property
 * requests back here. The preview matters beyond drawing, because a placed object takes its size
 * from it. Placed objects, zones and templates are edited through the same method,
 * EditaPropietatsObjecte. Saving happens in closeEvent, which can refuse to close the window.
 */
#include "VQ.Taules.Generador.h"

#include "VQ.Taules.Dibuix.h"
#include "VQ.Taules.Emmagatzematge.h"
#include "VQ.Taules.Generador.Propietats.h"
#include "VQ.Operacions.TPC_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Finestres.Dlg.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace {

// The fallback literals hold characters such as ¿ and ó, so they are read as UTF-8.
QString Tx(int id, const char* parDefecte)
{
    return TextIdiomaOReserva(id, QString::fromUtf8(parDefecte));
}

QPushButton* BotoPeu(QWidget* parPare, const QString& parNom, const QString& parText)
{
    auto* b = new QPushButton(parText, parPare);
    b->setObjectName(parNom);
    // Without focus a clicked button leaves the keyboard where it was, so Space does not press it
    // again and the tool letters still reach FormKeyDown.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

}  // namespace

TVQTADEFF::TVQTADEFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TVQTAABSF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTADEFF"));
    TagTitol = 50300;
    BtnPuntero = BotoPeu(PanellPeu, QStringLiteral("BtnPuntero"), Tx(50302, "Puntero"));
    BtnMesas = BotoPeu(PanellPeu, QStringLiteral("BtnMesas"), Tx(50303, "Mesas"));
    BtnOrnamentos = BotoPeu(PanellPeu, QStringLiteral("BtnOrnamentos"), Tx(50304, "Ornamentos"));
    // A translated text marks its line break with '#': "Paredes y#Suelos" is shown on two lines.
    BtnParedesSuelos = BotoPeu(PanellPeu, QStringLiteral("BtnParedesSuelos"), Tx(50305, "Paredes y\nSuelos").replace(u'#', u'\n'));
    BotoDefZones = BotoPeu(PanellPeu, QStringLiteral("BotoDefZones"), Tx(50306, "Definir\nZonas").replace(u'#', u'\n'));
    Aceptar = BotoPeu(PanellPeu, QStringLiteral("Aceptar"), Tx(50370, "Aceptar"));
    fGrupEines = new QButtonGroup(this);
    // The group keeps a single tool checked. The button ids are the tEina values, which lets
    // ActivaEina find a button from its tool and FormKeyDown a tool from its button.
    fGrupEines->setExclusive(true);
    const std::pair<QPushButton*, tEina> eines[] = {
        {BtnPuntero, eiPunter}, {BtnMesas, eiMesa}, {BtnOrnamentos, eiOrnament}, {BtnParedesSuelos, eiParedSuelo}};
    for (const auto& [boto, eina] : eines) {
        boto->setCheckable(true);
        fGrupEines->addButton(boto, int(eina));
        // The state has to be read on pressed: the click itself checks the button, so by the time
        // clicked arrives isChecked() is true for a newly chosen tool as well.
        connect(boto, &QPushButton::pressed, this, [this, b = boto] { fEinaJaPremuda = b->isChecked(); });
        connect(boto, &QPushButton::clicked, this, [this, e = eina] {
            // Clicking a tool that was already armed edits its template; the pointer has none.
            // Arming the tool again below rebuilds the previews, which hold copies of the template
            // as it was before the dialog.
            if (fEinaJaPremuda && e != eiPunter)
                EditaPlantilla(e);
            fEinaJaPremuda = false;
            ActivaEina(e);
        });
    }
    connect(BotoDefZones, &QPushButton::clicked, this, [this] { DefineixZona(); });
    connect(Aceptar, &QPushButton::clicked, this, [this] {
        // Set before close() because closeEvent reads it to save without asking. If the window
        // stays open, for instance after a failed save, it goes back to false so that leaving with
        // Sortir asks again.
        fAcceptat = true;
        if (!close())
            fAcceptat = false;
    });
    connect(Sortir, &QPushButton::clicked, this, [this] { close(); });
    DadesPredefinidesMesa = std::make_unique<tVQDadesDibuixMesa>();
    DadesPredefinidesOrnamento = std::make_unique<tVQDadesDibuixOrnamento>();
    DadesPredefinidesParedSuelo = std::make_unique<tVQDadesDibuixParedSuelo>();
}

TVQTADEFF::~TVQTADEFF() = default;

void TVQTADEFF::FormCreate()
{
    TVQTAABSF::FormCreate();
    Actiu = this;
    // Read before the load is requested, since ConfiguraZona and ActivaEina use it to choose
    // between editing and just looking.
    fAccesTotal = NivellAccesOperacio(50008) == AcTotal;
    for (QPushButton* b : {BtnPuntero, BtnMesas, BtnOrnamentos, BtnParedesSuelos, Aceptar})
        b->setEnabled(fAccesTotal);
    BtnPuntero->setChecked(true);
    ColocaPeu();
    EnviaCarregaTaules(this, 0, true);
}

void TVQTADEFF::ColocaPeu()
{
    TVQTAABSF::ColocaPeu();
    // Aceptar is the last footer button the constructor creates, so once it exists the others do
    // too; before that there is nothing to place.
    if (!Aceptar)
        return;
    const int h = PanellPeu->height() - 8;
    int x = 2;
    // Buttons 88 wide in steps of 90 start at 2, 92, 182 and 272. That leaves x at 362, so the
    // zones button lands at 372, a little apart from the tools. Aceptar ends 4 pixels before
    // Sortir.
    for (QPushButton* b : {BtnPuntero, BtnMesas, BtnOrnamentos, BtnParedesSuelos}) {
        b->setGeometry(x, 4, 88, h);
        x += 90;
    }
    BotoDefZones->setGeometry(x + 10, 4, 88, h);
    Aceptar->setGeometry(Sortir->x() - 76, 4, 72, h);
}

void TVQTADEFF::VQMostraDissenyTaules()
{
    if (!ComprovaDretOperacio(50008))
        return;
    if (QMdiArea* area = AreaMDI()) {
        // The windows are asked one by one, the topmost last. The first that refuses is brought to
        // the front and the designer does not open; those that had already agreed stay closed.
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
            if (!sub->close()) {
                MissatgeTaules(Tx(24365, "Cierre antes las ventanas abiertas."), mtInformation, 4);
                area->setActiveSubWindow(sub);
                return;
            }
        }
    }
    TancaFinestresMDI();
    NetejaFinestresTancades();
    MostraFinestraModal<TVQTADEFF>(50008);
}

// Zones added while designing also come through here, so they get the same callbacks as loaded
// ones.
tZ72ZonaAmbSprites* TVQTADEFF::CreaZona(int n)
{
    tZ72ZonaAmbSprites* zona = TVQTAABSF::CreaZona(n);
    ConfiguraZona(zona);
    return zona;
}

void TVQTADEFF::CarregaObjectes()
{
    TVQTAABSF::CarregaObjectes();
    // The designer does not read the open documents: every table shows free.
    for (tZ72Sprite* s : SpritesTaules()) {
        auto* m = static_cast<tVQDadesDibuixMesa*>(DadesSprite(s));
        m->EstatsTaula = {etLliure};
        m->EstaDividida = false;
    }
    for (tZ72ZonaAmbSprites* zona : LlistaZones)
        ConfiguraZona(zona);
    // Has to come after ConfiguraZona, which puts every zone back in selection mode; this restores
    // the tool that was armed before the load.
    ActivaEina(fEina);
}

// Calling it again on the same zone just replaces the callbacks. They capture this window, so a
// zone must not fire them once the window is gone.
void TVQTADEFF::ConfiguraZona(tZ72ZonaAmbSprites* parZona)
{
    if (!parZona)
        return;
    parZona->OnOperacioAlta = [this](tZ72ZonaAmbSprites* z, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        OperacioAltaObjecte(z, b, x, y);
    };
    parZona->OnObteMinMaxInfoSprite = [this](tZ72Sprite* s, int& minH, int& minW, int&, int&) { MinMaxSprite(s, minH, minW); };
    parZona->OnDefineixPropietats = [this](tZ72ZonaAmbSprites* z, tZ72Sprite* s) { DefineixPropietatsObjecte(z, s); };
    // This drops any drawing mode. Whoever configures a zone while a drawing tool is armed has to
    // call ActivaEina afterwards, as CarregaObjectes and RefrescaZonaActiva do.
    parZona->SetOperacioCursor(fAccesTotal ? tZ72OPZ_Seleccio : tZ72OPZ_NoEdicio);
}

void TVQTADEFF::ActivaEina(tEina parEina)
{
    // Without full access any request ends as the pointer, so callers need not check the access
    // first.
    if (!fAccesTotal)
        parEina = eiPunter;
    fEina = parEina;
    // setChecked() does not emit clicked, so showing the tool here does not run the click handler
    // again.
    if (QAbstractButton* b = fGrupEines->button(int(parEina)))
        b->setChecked(true);
    for (tZ72ZonaAmbSprites* zona : LlistaZones) {
        if (!zona)
            continue;
        if (!fAccesTotal) {
            zona->SetOperacioCursor(tZ72OPZ_NoEdicio);
        } else if (parEina == eiPunter) {
            zona->SetOperacioCursor(tZ72OPZ_Seleccio);
        } else {
            zona->SetOperacioCursor(tZ72OPZ_Alta);
            // Each zone needs its own preview because its size depends on the chair scale of that
            // zone.
            PosaCursor(zona);
        }
        zona->update();
    }
}

// Puts on the zone's cursor a sprite that looks like the object a click would place, with its own
// copy of the template data.
void TVQTADEFF::PosaCursor(tZ72ZonaAmbSprites* parZona)
{
    const tVQEscalaPla e = EscalaPla();
    const tVQDadesDibuixZona* dz = DadesZona(parZona);
    // A zone without data is drawn with scale 3.
    const int escala = dz ? dz->EscalaCadiraiPlats : 3;
    tZ72Sprite* s = nullptr;
    tVQDadesObjecte* plantilla = nullptr;
    switch (fEina) {
    case eiMesa: {
        // Tables go on layer 3, ornaments on 2 and walls or floors on 1 or 0; the last pair is the
        // same that EditaPropietatsObjecte writes to Capa.
        s = parZona->PosaSpriteaCursor(QPixmap(), 3);
        s->OnDibuixaSprite = [this](tZ72Sprite* sp, QPainter& p) { return DibuixaObjecte(sp, p); };
        const QSize m = MidaMinimaTaulaPlantilla(*DadesPredefinidesMesa, escala, e);
        s->SetWidth(m.width());
        // The height gets a third more than the chairs need, the same margin as in
        // ReferMidaTaulaSiCal: 90 becomes 119.
        s->SetHeight(m.height() * 133 / 100);
        plantilla = DadesPredefinidesMesa.get();
        break;
    }
    case eiOrnament: {
        const QPixmap* pix = DonaBitmap(DadesPredefinidesOrnamento->Dibujo);
        s = parZona->PosaSpriteaCursor(pix ? *pix : QPixmap(), 2);
        s->ColorFons = DadesPredefinidesOrnamento->ColorFijo;
        if (pix && !pix->isNull()) {
            const int llarg = qMax(pix->width(), pix->height());
            // The longer side of the picture is compared with 64 pixels and kept between 100 and
            // 500 percent of a chair's length. A 128 by 64 picture gives 200, so it is two chair
            // lengths wide and half as high; a 32 pixel one is raised from 50 to 100.
            const int pct = qBound(100, llarg * 100 / 64, 500);
            const int costat = pct * e.Escala9999aX(MidesEscala(escala).LlargadaCadira) / 100;
            if (pix->width() >= pix->height()) {
                s->SetWidth(costat);
                // The shorter side follows the picture's proportions. For a very thin picture the
                // integer division can give 0, which would leave the sprite without height.
                s->SetHeight(qMax(1, costat * pix->height() / pix->width()));
            } else {
                s->SetHeight(costat);
                s->SetWidth(qMax(1, costat * pix->width() / pix->height()));
            }
        } else {
            // With no picture to measure, the sprite still needs a size, since the placed object
            // will inherit it.
            s->SetWidth(100);
            s->SetHeight(100);
        }
        plantilla = DadesPredefinidesOrnamento.get();
        break;
    }
    case eiParedSuelo: {
        const auto& d = *DadesPredefinidesParedSuelo;
        s = parZona->PosaSpriteaCursor(QPixmap(), d.Forma == 5 ? 0 : 1);
        if (const QPixmap* pix = DonaBitmap(d.Dibujo))
            s->Dibuix = *pix;
        s->EsImatgePattern = true;
        s->ColorFons = d.ColorFijo;
        s->OnDibuixaSprite = [this](tZ72Sprite* sp, QPainter& p) { return DibuixaObjecte(sp, p); };
        const QSize m = MidaPerDefecteParedSuelo(d.Forma);
        // At a small scale a thin wall could shrink to nothing; 2 is also the smallest size
        // MinMaxSprite allows for walls and floors.
        s->SetWidth(qMax(2, e.Escala9999aX(m.width())));
        s->SetHeight(qMax(2, e.Escala9999aY(m.height())));
        plantilla = DadesPredefinidesParedSuelo.get();
        break;
    }
    default:
        // The pointer has no template, and going on would dereference a null plantilla.
        return;
    }
    // The sprite gets a copy, so later edits of the template do not reach it until the tool is
    // armed again. setParent makes the sprite its owner, which is why release() can let go of it.
    std::unique_ptr<tVQDadesObjecte> copia = plantilla->Copia();
    copia->setParent(s);
    s->DadesPtr = copia.release();
}

void TVQTADEFF::OperacioAltaObjecte(tZ72ZonaAmbSprites* parZona, Qt::MouseButton parBoto, int x, int y)
{
    // The right button cancels placing: the preview is hidden and every zone goes back to the
    // pointer.
    if (parBoto == Qt::RightButton) {
        if (parZona->SpriteCursor)
            parZona->SpriteCursor->Visible = false;
        ActivaEina(eiPunter);
        return;
    }
    std::unique_ptr<tVQDadesObjecte> copia;
    switch (fEina) {
    case eiMesa: {
        // Built as a concrete table, unlike the other two kinds, because its number and text have
        // to be set before the sprite is created.
        auto m = std::make_unique<tVQDadesDibuixMesa>();
        m->Assign(*DadesPredefinidesMesa);
        // The next number is chosen from two lists: the numbers used in this zone and those used
        // in the whole plan.
        QList<int> zona, tots;
        for (tZ72Sprite* s : SpritesTaules()) {
            const int n = static_cast<tVQDadesDibuixMesa*>(DadesSprite(s))->NumTaula;
            tots << n;
            if (s->ZonaAmbSprites == parZona)
                zona << n;
        }
        m->NumTaula = SeguentNumTaulaLliure(DadesPredefinidesMesa->NumTaula, zona, tots);
        m->Info = QString::number(m->NumTaula);
        copia = std::move(m);
        break;
    }
    case eiOrnament:
        copia = DadesPredefinidesOrnamento->Copia();
        break;
    case eiParedSuelo:
        copia = DadesPredefinidesParedSuelo->Copia();
        break;
    default:
        return;
    }
    tZ72Sprite* s = CreaSpriteObjecte(parZona, x, y, *copia);
    if (!s)
        return;
    // The new object takes the size of the preview, so it lands as it was shown, also when
    // CopiaPlantilla had resized the preview. fEina is not changed, so the next click places
    // another one.
    if (tZ72Sprite* cursor = parZona->SpriteCursor) {
        s->SetWidth(cursor->Width());
        s->SetHeight(cursor->Height());
        cursor->Visible = false;
    }
    parZona->update();
}

// Answers the zone when it asks how small a sprite may become. For ornaments and sprites without
// data the limits received are left as they are.
void TVQTADEFF::MinMaxSprite(tZ72Sprite* parSprite, int& vMinHeight, int& vMinWidth)
{
    tVQDadesObjecte* d = DadesSprite(parSprite);
    if (!d)
        return;
    if (d->TipusObjecte() == tVQDadesObjecte::ParedSuelo) {
        vMinHeight = vMinWidth = 2;
        return;
    }
    if (d->TipusObjecte() != tVQDadesObjecte::Mesa)
        return;
    auto& m = static_cast<tVQDadesDibuixMesa&>(*d);
    const tVQEscalaPla e = EscalaPla();
    const int escala = DadesZona(parSprite->ZonaAmbSprites)->EscalaCadiraiPlats;
    const tVQCadiresCostats c = DistribueixCadires(m, escala, e.EscalaXa9999(parSprite->Width()),
                                                   e.EscalaYa9999(parSprite->Height()));
    // A new width or height can move chairs from one side to another, so the split is stored
    // again. The top side is not stored here; TQCadiresTop() supplies it.
    if (!m.EsRodona) {
        m.TQCadiresBottom = c.Bottom;
        m.TQCadiresLeft = c.Left;
        m.TQCadiresRight = c.Right;
    }
    const QSize minim = MidaMinimaTaula(m, escala, c, e);
    // Allows a table to shrink to two thirds of what its chairs need: a minimum width of 90 gives
    // a limit of 60. ReferMidaTaulaSiCal is stricter and would report that table as too small.
    vMinWidth = minim.width() * 2 / 3;
    vMinHeight = minim.height() * 2 / 3;
}

bool TVQTADEFF::TestTaulaRepetida(int parNumero, const tZ72Sprite* parExcepte) const
{
    for (tZ72Sprite* s : SpritesTaules())
        if (s != parExcepte && static_cast<tVQDadesDibuixMesa*>(DadesSprite(s))->NumTaula == parNumero)
            return true;
    return false;
}

// True means the table was too small, whether it was enlarged or just tested; false also covers
// sprites that are not tables.
bool TVQTADEFF::ReferMidaTaulaSiCal(tZ72Sprite* parSprite, bool parTest)
{
    tVQDadesObjecte* d = DadesSprite(parSprite);
    if (!d || d->TipusObjecte() != tVQDadesObjecte::Mesa)
        return false;
    auto& m = static_cast<tVQDadesDibuixMesa&>(*d);
    const tVQEscalaPla e = EscalaPla();
    const int escala = DadesZona(parSprite->ZonaAmbSprites)->EscalaCadiraiPlats;
    // The minimum size depends on how many chairs each side has, so they are shared out first.
    // This also happens when testing.
    if (m.CadiresSenseRepartir()) {
        const tVQCadiresCostats c = DistribueixCadires(m, escala, e.EscalaXa9999(parSprite->Width()),
                                                       e.EscalaYa9999(parSprite->Height()));
        m.TQCadiresBottom = c.Bottom;
        m.TQCadiresLeft = c.Left;
        m.TQCadiresRight = c.Right;
    }
    tVQCadiresCostats c;
    if (m.EsRodona) {
        // A round table has no sides, so its whole chair count travels in Top.
        c.Top = m.TotalCadires;
    } else {
        c.Top = m.TQCadiresTop();
        c.Bottom = m.TQCadiresBottom;
        c.Left = m.TQCadiresLeft;
        c.Right = m.TQCadiresRight;
    }
    QSize minim = MidaMinimaTaula(m, escala, c, e);
    minim.setHeight(minim.height() * 133 / 100);
    if (parSprite->Width() >= minim.width() && parSprite->Height() >= minim.height())
        return false;
    if (!parTest) {
        // A dimension that is already large enough is kept. With a minimum of 80 by 119, a 100 by
        // 100 sprite becomes 100 by 119.
        parSprite->SetWidth(qMax(parSprite->Width(), minim.width()));
        parSprite->SetHeight(qMax(parSprite->Height(), minim.height()));
        m.UltimWidth = -1;
        parSprite->Invalidate();
    }
    return true;
}

void TVQTADEFF::EsborrarZona()
{
    // The plan keeps at least one zone, so there is still an active one afterwards.
    if (LlistaZones.size() < 2)
        return;
    delete LlistaZones.takeAt(IndexZonaActiva);
    // Deleting the last of three zones leaves two, and the index moves from 2 to 1. Deleting an
    // earlier one keeps the index, which then points to the zone that followed.
    if (IndexZonaActiva >= LlistaZones.size())
        IndexZonaActiva = int(LlistaZones.size()) - 1;
    MostraZonaActiva();
}

tZ72ZonaAmbSprites* TVQTADEFF::AfegeixZona()
{
    // Taken before CreaZona because it is the index the new zone will have: with two zones already
    // there, it is 2.
    const int n = int(LlistaZones.size());
    tZ72ZonaAmbSprites* z = CreaZona(n);
    IndexZonaActiva = n;
    RefrescaZonaActiva();
    return z;
}

void TVQTADEFF::RefrescaZonaActiva()
{
    AdaptaPropietatsZonaPerPaint(ZonaActiva());
    MostraZonaActiva();
    // A new zone starts in selection mode and a changed chair scale alters the preview size, so
    // the current tool is armed again.
    if (fAccesTotal)
        ActivaEina(fEina);
    if (ZonaActiva())
        ZonaActiva()->update();
}

void TVQTADEFF::EsborraImatgeUsuarideLlista(int parNumero)
{
    AlliveraBitmapLlistaUsuari(parNumero);
    // The templates are corrected as well; otherwise the next object placed would refer to the
    // deleted picture.
    if (DadesPredefinidesOrnamento && DadesPredefinidesOrnamento->Dibujo == parNumero)
        DadesPredefinidesOrnamento->Dibujo = 101;
    if (DadesPredefinidesParedSuelo && DadesPredefinidesParedSuelo->Dibujo == parNumero)
        DadesPredefinidesParedSuelo->Dibujo = 201;
    for (tZ72ZonaAmbSprites* zona : LlistaZones) {
        if (!zona)
            continue;
        if (tVQDadesDibuixZona* z = DadesZona(zona); z && z->Dibujo == parNumero) {
            z->Dibujo = 200;
            AdaptaPropietatsZonaPerPaint(zona);
        }
        for (tZ72Sprite* s : zona->LlistaSprites->Items()) {
            tVQDadesObjecte* d = DadesSprite(s);
            if (!d)
                continue;
            if (d->TipusObjecte() == tVQDadesObjecte::Ornamento) {
                auto* o = static_cast<tVQDadesDibuixOrnamento*>(d);
                if (o->Dibujo == parNumero) {
                    o->Dibujo = 101;
                    // The sprite holds its own pixmap, so changing the number alone would leave
                    // the deleted picture on screen.
                    const QPixmap* pix = DonaBitmap(101);
                    s->Dibuix = pix ? *pix : QPixmap();
                }
            } else if (d->TipusObjecte() == tVQDadesObjecte::ParedSuelo) {
                auto* p = static_cast<tVQDadesDibuixParedSuelo*>(d);
                if (p->Dibujo == parNumero) {
                    p->Dibujo = 201;
                    const QPixmap* pix = DonaBitmap(201);
                    s->Dibuix = pix ? *pix : QPixmap();
                }
            }
        }
        zona->update();
    }
}

// The type of the object picks the dialog, which works on the object itself. parSprite is null for
// zones and templates; when there is one, its picture, colour and size are brought into line after
// OK. Repainting is left to the caller.
bool TVQTADEFF::EditaPropietatsObjecte(tVQDadesObjecte* parObjecte, tZ72Sprite* parSprite, bool parPlantilla)
{
    if (!parObjecte)
        return false;
    const tZ72Opcions opcions;
    const auto lligaImatges = [this](TVQTADEFAF& parDialeg) {
        // A changed picture just has its loaded bitmap dropped, while a deleted one must also be
        // replaced wherever it is used. The table dialog is not linked because it is not one of
        // the picture dialogs.
        parDialeg.OnImatgeUsuariCanviada = [this](int n) { AlliveraBitmapLlistaUsuari(n); };
        parDialeg.OnImatgeUsuariEsborrada = [this](int n) { EsborraImatgeUsuarideLlista(n); };
    };
    switch (parObjecte->TipusObjecte()) {
    case tVQDadesObjecte::Zona: {
        TVQTADEFZF dlg(this, 50301, opcions);
        dlg.ExecutaFormCreate();
        lligaImatges(dlg);
        dlg.NombreZones = [this] { return int(LlistaZones.size()); };
        // Adding or deleting changes the active zone while the dialog is open, so both callbacks
        // return the data of the zone it must go on with.
        dlg.AfegeixZona = [this] { return DadesZona(AfegeixZona()); };
        dlg.EsborraZona = [this] {
            EsborrarZona();
            return DadesZona(ZonaActiva());
        };
        dlg.ReferMidesZona = [this](bool parTest) {
            bool algun = false;
            // The call stands before || algun on purpose: the other way round, the first table
            // found too small would stop the rest from being enlarged.
            for (tZ72Sprite* s : SpritesTaules())
                if (s->ZonaAmbSprites == ZonaActiva())
                    algun = ReferMidaTaulaSiCal(s, parTest) || algun;
            return algun;
        };
        dlg.IndicaDades(static_cast<tVQDadesDibuixZona*>(parObjecte));
        return dlg.exec() == QDialog::Accepted;
    }
    case tVQDadesObjecte::Mesa: {
        TVQTADEFTF dlg(this, 50301, opcions);
        dlg.ExecutaFormCreate();
        dlg.TestTaulaRepetida = [this, parSprite](int n) { return TestTaulaRepetida(n, parSprite); };
        dlg.ReferMidaTaulaSiCal = [this, parSprite](bool parTest) {
            // A template has no sprite on the plan, so there is nothing to measure or enlarge.
            return parSprite ? ReferMidaTaulaSiCal(parSprite, parTest) : false;
        };
        dlg.IndicaDades(static_cast<tVQDadesDibuixMesa*>(parObjecte), parPlantilla);
        return dlg.exec() == QDialog::Accepted;
    }
    case tVQDadesObjecte::Ornamento: {
        TVQTADEFOF dlg(this, 50301, opcions);
        dlg.ExecutaFormCreate();
        lligaImatges(dlg);
        auto* o = static_cast<tVQDadesDibuixOrnamento*>(parObjecte);
        dlg.IndicaDades(o, parPlantilla);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        if (parSprite) {
            const QPixmap* pix = DonaBitmap(o->Dibujo);
            parSprite->Dibuix = pix ? *pix : QPixmap();
            parSprite->ColorFons = o->ColorFijo;
        }
        return true;
    }
    case tVQDadesObjecte::ParedSuelo: {
        TVQTADEFPF dlg(this, 50301, opcions);
        dlg.ExecutaFormCreate();
        lligaImatges(dlg);
        auto* p = static_cast<tVQDadesDibuixParedSuelo*>(parObjecte);
        // Kept beforehand because the dialog writes the new shape into the same object.
        const int formaAbans = p->Forma;
        dlg.IndicaDades(p, parPlantilla);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        if (parSprite) {
            // The default size and the layer are applied just when the shape changes; a new colour
            // or picture keeps the size the user gave.
            if (p->Forma != formaAbans) {
                const QSize m = MidaPerDefecteParedSuelo(p->Forma);
                parSprite->SetWidth(qMax(2, EscalaPla().Escala9999aX(m.width())));
                parSprite->SetHeight(qMax(2, EscalaPla().Escala9999aY(m.height())));
                parSprite->Capa = p->Forma == 5 ? 0 : 1;
            }
            const QPixmap* pix = DonaBitmap(p->Dibujo);
            parSprite->Dibuix = pix ? *pix : QPixmap();
            parSprite->ColorFons = p->ColorFijo;
        }
        return true;
    }
    }
    return false;
}

void TVQTADEFF::DefineixPropietatsObjecte(tZ72ZonaAmbSprites* parZona, tZ72Sprite* parSprite)
{
    if (QApplication::keyboardModifiers() & Qt::ShiftModifier)
        return;
    // The tool's preview does not count as an object: a request on it, or on empty floor, opens
    // the zone's dialog instead.
    if (parSprite && parSprite != parZona->SpriteCursor) {
        if (EditaPropietatsObjecte(DadesSprite(parSprite), parSprite, false))
            parZona->update();
        return;
    }
    if (EditaPropietatsObjecte(DadesZona(parZona), nullptr, false)) {
        AdaptaPropietatsZonaPerPaint(parZona);
        parZona->update();
    }
}

void TVQTADEFF::DefineixZona()
{
    if (!EditaPropietatsObjecte(DadesZona(ZonaActiva()), nullptr, false))
        return;
    // The zone dialog can add, delete or change zones, so the active zone is looked up again
    // rather than reusing the one that was opened.
    RefrescaZonaActiva();
    for (tZ72ZonaAmbSprites* z : LlistaZones)
        AdaptaPropietatsZonaPerPaint(z);
}

// Changes the template alone. The previews keep their old copies, so callers follow it with
// ActivaEina.
bool TVQTADEFF::EditaPlantilla(tEina parEina)
{
    switch (parEina) {
    case eiMesa:
        return EditaPropietatsObjecte(DadesPredefinidesMesa.get(), nullptr, true);
    case eiOrnament:
        return EditaPropietatsObjecte(DadesPredefinidesOrnamento.get(), nullptr, true);
    case eiParedSuelo:
        return EditaPropietatsObjecte(DadesPredefinidesParedSuelo.get(), nullptr, true);
    default:
        return false;
    }
}

// Turns the first selected object of the active zone into the template of its tool and arms that
// tool, so the next clicks place more like it.
void TVQTADEFF::CopiaPlantilla()
{
    tZ72ZonaAmbSprites* zona = ZonaActiva();
    if (!zona || !fAccesTotal)
        return;
    for (tZ72Sprite* s : zona->LlistaSprites->Items()) {
        if (s->TipusMarcatge() == tZ72SPRM_No || s == zona->SpriteCursor)
            continue;
        tVQDadesObjecte* d = DadesSprite(s);
        if (!d)
            continue;
        tEina eina = eiPunter;
        switch (d->TipusObjecte()) {
        case tVQDadesObjecte::Mesa:
            DadesPredefinidesMesa->Assign(*d);
            // Two tables should not share a number, so the copied one is dropped and placing a
            // table chooses a new one.
            DadesPredefinidesMesa->NumTaula = 0;
            eina = eiMesa;
            break;
        case tVQDadesObjecte::Ornamento:
            DadesPredefinidesOrnamento->Assign(*d);
            eina = eiOrnament;
            break;
        case tVQDadesObjecte::ParedSuelo:
            DadesPredefinidesParedSuelo->Assign(*d);
            eina = eiParedSuelo;
            break;
        default:
            continue;
        }
        const int w = s->Width();
        const int h = s->Height();
        ActivaEina(eina);
        // Has to come after ActivaEina, which gives the previews their default size. The copied
        // size lasts until a tool is armed again.
        for (tZ72ZonaAmbSprites* z : LlistaZones)
            if (z && z->SpriteCursor) {
                z->SpriteCursor->SetWidth(w);
                z->SpriteCursor->SetHeight(h);
            }
        return;
    }
}

// Keys handled here are set to 0 and do not reach the base class. Delete without full access is
// passed on to it.
void TVQTADEFF::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool senseModificadors = !(Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    if (Key == Qt::Key_Delete && fAccesTotal) {
        if (ZonaActiva())
            ZonaActiva()->DeleteSpritesMarcats();
        Key = 0;
        return;
    }
    if (Key == Qt::Key_C && (Shift & Qt::ControlModifier)) {
        CopiaPlantilla();
        Key = 0;
        return;
    }
    if (senseModificadors) {
        QPushButton* boto = nullptr;
        switch (Key) {
        case Qt::Key_U:
            boto = BtnPuntero;
            break;
        case Qt::Key_M:
        case Qt::Key_T:
            boto = BtnMesas;
            break;
        case Qt::Key_O:
            boto = BtnOrnamentos;
            break;
        case Qt::Key_P:
            boto = BtnParedesSuelos;
            break;
        case Qt::Key_Z:
            if (BotoDefZones->isEnabled())
                DefineixZona();
            Key = 0;
            return;
        default:
            break;
        }
        if (boto) {
            if (boto->isEnabled()) {
                // Does the same as the button: M switches to tables, and a second M opens the
                // table template's dialog. No click has changed the button yet, so isChecked() can
                // be read directly.
                const tEina eina = tEina(fGrupEines->id(boto));
                if (boto->isChecked() && eina != eiPunter)
                    EditaPlantilla(eina);
                ActivaEina(eina);
            }
            Key = 0;
            return;
        }
    }
    TVQTAABSF::FormKeyDown(Key, Shift);
}

bool TVQTADEFF::GravaObjectes()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool ok = GravaPla(tVQTPC_B::Connexio(), PlaActual(), &error);
    // Restored before any message, so that the error box is not shown under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (!ok)
        MissatgeTaules(Tx(50308, "No se ha podido grabar la distribución de mesas:") + u'\n' + error, mtError, 4);
    return ok;
}

void TVQTADEFF::closeEvent(QCloseEvent* e)
{
    // With no plan loaded, or without full access, the window closes without asking or saving, so
    // a plan that never arrived cannot replace the stored one.
    if (fAccesTotal && CarregatsObjectes) {
        if (!fAcceptat) {
            const int r = MissatgeTaules(Tx(50307, "¿Grabar los cambios de la distribución de mesas?"), mtWarning, 1 | 2 | 8);
            // Answer 6 saves, 7 leaves without saving, and anything else keeps the window open.
            if (r == 2 || (r != 6 && r != 7)) {
                e->ignore();
                return;
            }
            // A failed save also stops the closing, so the edits stay on screen and can be saved
            // again.
            if (r == 6 && !GravaObjectes()) {
                e->ignore();
                return;
            }
        } else if (!GravaObjectes()) {
            e->ignore();
            return;
        }
    }
    if (fAcceptat)
        setResult(QDialog::Accepted);
    TVQTAABSF::closeEvent(e);
}
