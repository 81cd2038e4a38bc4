#pragma once
// The design surface: zones (panels) holding movable rectangles ("sprites") in four layers, marked
// alone or as a group with a first member, resized by eight handles, selected by a rubber band,
// placed by a template that follows the pointer. Zones nest: a zone inside a zone paints the
// parent's picture as its background. It knows nothing of reports: the owner acts on its events.
// The sprites, their list, their handles and the resize step are the controls' sprite zone's; the
// designer adds its own mouse rules (Ctrl adds to a group, a press outside a nested zone does
// nothing, a pop-up on the right button), its painting into a work space and its owner's hooks.
#include "Z72.Controls.Sprite.h"

#include <QPixmap>
#include <QRect>

#include <functional>
#include <iterator>

class QPainter;
class tLLSprite;
class tLLSpriteZonaAmbSprites;

inline constexpr int kLLMaxCapes = MAXCAPES;

// The designer's names for the sprite zone's modes, marks and handles.
using tLLSpriteOperacioDefinicioZona = tZ72OperacioDefinicioZona;
inline constexpr tZ72OperacioDefinicioZona tLLSpriteOPZ_NoEdicio = tZ72OPZ_NoEdicio;
inline constexpr tZ72OperacioDefinicioZona tLLSpriteOPZ_Seleccio = tZ72OPZ_Seleccio;
inline constexpr tZ72OperacioDefinicioZona tLLSpriteOPZ_Alta = tZ72OPZ_Alta;

using tLLSpriteTipusMarcatge = tZ72SpriteTipusMarcatge;
inline constexpr tZ72SpriteTipusMarcatge tLLSpriteSPRM_No = tZ72SPRM_No;
inline constexpr tZ72SpriteTipusMarcatge tLLSpriteSPRM_Si = tZ72SPRM_Si;
inline constexpr tZ72SpriteTipusMarcatge tLLSpriteSPRM_PrimerGrup = tZ72SPRM_PrimerGrup;
inline constexpr tZ72SpriteTipusMarcatge tLLSpriteSPRM_Grup = tZ72SPRM_Grup;

using tLLSpriteMarcaSeleccio = tZ72MarcaSeleccio;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msCap = tZ72SPR_msCap;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM11 = tZ72SPR_msM11;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM12 = tZ72SPR_msM12;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM13 = tZ72SPR_msM13;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM21 = tZ72SPR_msM21;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM23 = tZ72SPR_msM23;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM31 = tZ72SPR_msM31;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM32 = tZ72SPR_msM32;
inline constexpr tZ72MarcaSeleccio tLLSpriteSPR_msM33 = tZ72SPR_msM33;

// The marks of a marked sprite and the state of a press, a move or a resize.
using tLLSpriteMarquesSeleccioSprite = tZ72MarquesSeleccioSprite;

using tLLSpriteOnMarca = std::function<void(tLLSprite* Sender, tLLSpriteTipusMarcatge parMarcatge)>;
using tLLSpriteCanviadaPosiciooMida = std::function<void(tLLSprite* Sender, bool X, bool Y, bool W, bool H)>;
using tLLSpriteZonaSpritesOnPopUp = std::function<void(tLLSpriteZonaAmbSprites* Sender, int X, int Y, tLLSprite* parSprite)>;
using tLLSpriteNotificacio = std::function<void(tLLSpriteZonaAmbSprites* Sender)>;

// How far out of a sprite's edges the designer's handles stand.
inline constexpr int kLLDesplacamentMarques = 2;

// The square of a handle for a sprite's rectangle (right and bottom edges exclusive).
QRect PosicioMarcaSprite(int X, int Y, int Width, int Height, tLLSpriteMarcaSeleccio parTipMarca);

// A sprite of the design surface: it stands for a report item (DadesPtr); its picture or fill
// (or its owner's painting, OnDibuixaSprite) covers the whole of its rectangle.
class tLLSprite : public tZ72Sprite {
    Q_OBJECT
public:
    // Raises "Owner ha de ser tLLSpriteZonaAmbSprites" when the owner is not a designer zone.
    explicit tLLSprite(QObject* AOwner);
    ~tLLSprite() override;

    void DibuixaSprite(QPainter& parCanvas) override;
    // No marks in a read-only zone; after a change the zone adapts its group's first member.
    void EdicioMostraMarquesSeleccio(tLLSpriteTipusMarcatge parTipusMarcatge) override;
    tLLSpriteTipusMarcatge EstaSpriteMarcat() const { return TipusMarcatge(); }
    tLLSpriteZonaAmbSprites* Zona() const;

    // The report item the sprite stands for (not a QObject, so not the zone's QObject pointer);
    // never freed by it.
    void* DadesPtr = nullptr;
};

// A designer zone's sprite list seen with the designer's sprites (every sprite of a designer zone is one);
// the list itself, which owns them, is the zone's.
class tLLSpriteLlistaSprites {
public:
    // The sprites in list order, read from the zone's list as it is (no copy); a QList copy for a loop
    // that changes the list.
    class tRang {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = tLLSprite*;
            using difference_type = std::ptrdiff_t;
            using pointer = tLLSprite* const*;
            using reference = tLLSprite*;
            explicit iterator(QList<tZ72Sprite*>::const_iterator parIt) : fIt(parIt) {}
            tLLSprite* operator*() const;
            iterator& operator++() {
                ++fIt;
                return *this;
            }
            bool operator==(const iterator&) const = default;

        private:
            QList<tZ72Sprite*>::const_iterator fIt;
        };
        explicit tRang(const QList<tZ72Sprite*>& parItems) : fItems(parItems) {}
        iterator begin() const { return iterator(fItems.cbegin()); }
        iterator end() const { return iterator(fItems.cend()); }
        operator QList<tLLSprite*>() const;

    private:
        const QList<tZ72Sprite*>& fItems;
    };

    explicit tLLSpriteLlistaSprites(tZ72LlistaSprites& parLlista) : fLlista(parLlista) {}
    int Count() const { return fLlista.Count(); }
    int IndexOf(const tLLSprite* parSprite) const { return fLlista.IndexOf(parSprite); }
    // Raises "tZ72Sprite : Get,Index=" and the index outside 0..Count-1.
    tLLSprite* Get(int Index) const;
    tLLSprite* operator[](int Index) const { return Get(Index); }
    tRang Items() const { return tRang(fLlista.Items()); }
    // Frees every sprite.
    void Clear() { fLlista.Clear(); }

private:
    tZ72LlistaSprites& fLlista;
};

inline tLLSprite* tLLSpriteLlistaSprites::tRang::iterator::operator*() const { return static_cast<tLLSprite*>(*fIt); }

class tLLSpriteZonaAmbSprites : public tZ72ZonaAmbSprites {
    Q_OBJECT
public:
    explicit tLLSpriteZonaAmbSprites(QWidget* AOwner = nullptr);
    ~tLLSpriteZonaAmbSprites() override;

    // The zone's own calls, seen with the designer's sprites (every sprite of a designer zone is one).
    tLLSprite* AddSprite(const QPixmap& parDibuix, int parCapa, int X, int Y);
    tLLSprite* PosaSpriteaCursor(const QPixmap& parDibuix, int parCapa);
    tLLSprite* SpriteaPosicio(int X, int Y) const;
    // The template sprite that follows the pointer in adding mode (SpriteCursor), or null.
    tLLSprite* Plantilla() const;
    // The zone's list, seen with the designer's sprites.
    std::unique_ptr<tLLSpriteLlistaSprites> LlistaSprites;

    void MarcaObjectesDeRectangle(QRect parRect);
    void AdaptaMarquesGrup();

    // Renders the zone into its work space (background, parent's picture, layers, rubber band).
    void PintaWorkSpace();
    const QPixmap& WorkSpace() const { return fWorkSpace; }

    // The press, move and release of the surface, callable by tests with plain values.
    void PremRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y);
    void MouRatoli(Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y);
    void DeixaRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y);

    // The press, the pointer now and the rubber band in progress, shared with the owner.
    using tZ72ZonaAmbSprites::fZXDown;
    using tZ72ZonaAmbSprites::fZYDown;
    using tZ72ZonaAmbSprites::fZXAct;
    using tZ72ZonaAmbSprites::fZYAct;
    using tZ72ZonaAmbSprites::fDownAZonaBuidaEnEdicio;

    bool ReadOnly = false;
    tLLSpriteCanviadaPosiciooMida OnCanviadaPosiciooMida;
    tLLSpriteOnMarca OnMarcaSprite;
    tLLSpriteNotificacio OnPintaFondoZona;
    tLLSpriteNotificacio OnAdaptaMarquesGrup;
    tLLSpriteZonaSpritesOnPopUp OnPopUp;
    // The owner's handling after the zone's own (the inherited mouse events).
    std::function<void(tLLSpriteZonaAmbSprites*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown, OnMouseUp;
    std::function<void(tLLSpriteZonaAmbSprites*, Qt::MouseButtons, Qt::KeyboardModifiers, int, int)> OnMouseMove;
    std::function<bool(tLLSpriteZonaAmbSprites*, tLLSprite*)> OnDragOver;  // acceptance; unset: accepted
    bool fSemaforAdaptantMarquesSeleccio = false;
    // The report component (band or background) the zone stands for, null for none; never freed by it.
    void* DadesPtr = nullptr;
    bool DibuixarRectangleMultiMarcatge = true;
    // The pointer shape the zone shows now.
    Qt::CursorShape CursorActual() const { return fCursor; }
    void PosaCursor(Qt::CursorShape c);

protected:
    tZ72Sprite* NouSprite() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool TePareZona() const;
    QPixmap fWorkSpace;
    Qt::CursorShape fCursor = Qt::ArrowCursor;
};
