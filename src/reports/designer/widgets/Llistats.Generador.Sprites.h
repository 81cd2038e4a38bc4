#pragma once
// The design surface: zones (panels) holding movable rectangles ("sprites") in four layers, marked
// alone or as a group with a first member, resized by eight handles, selected by a rubber band,
// placed by a template that follows the pointer. Zones nest: a zone inside a zone paints the
// parent's picture as its background. It knows nothing of reports: the owner acts on its events.
#include "Z72.Controls.MarquesSeleccio.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;
class tLLSprite;
class tLLSpriteZonaAmbSprites;

inline constexpr int kLLMaxCapes = 3;

enum tLLSpriteOperacioDefinicioZona { tLLSpriteOPZ_NoEdicio, tLLSpriteOPZ_Seleccio, tLLSpriteOPZ_Alta };
enum tLLSpriteTipusMarcatge { tLLSpriteSPRM_No, tLLSpriteSPRM_Si, tLLSpriteSPRM_PrimerGrup, tLLSpriteSPRM_Grup };
enum tLLSpriteMarcaSeleccio {
    tLLSpriteSPR_msCap, tLLSpriteSPR_msM11, tLLSpriteSPR_msM12, tLLSpriteSPR_msM13, tLLSpriteSPR_msM21,
    tLLSpriteSPR_msM23, tLLSpriteSPR_msM31, tLLSpriteSPR_msM32, tLLSpriteSPR_msM33
};

using tLLSpriteOnDibuixa = std::function<bool(tLLSprite* Sender, QPainter& parCanvas)>;
using tLLSpriteOnMarca = std::function<void(tLLSprite* Sender, tLLSpriteTipusMarcatge parMarcatge)>;
using tLLSpriteCanviadaPosiciooMida = std::function<void(tLLSprite* Sender, bool X, bool Y, bool W, bool H)>;
using tLLSpriteZonaSpritesOnAlta = std::function<void(tLLSpriteZonaAmbSprites* Zona, Qt::MouseButton Button,
                                                      Qt::KeyboardModifiers Shift, int X, int Y)>;
using tLLSpriteZonaSpritesOnDefineixPropietats = std::function<void(tLLSpriteZonaAmbSprites*, tLLSprite*)>;
using tLLSpriteZonaSpritesOnObteMinMaxInfoSprite =
    std::function<void(tLLSprite* Sender, int& vMinHeight, int& vMinWidth, int& vMaxHeight, int& vMaxWidth)>;
using tLLSpriteZonaSpritesOnPopUp = std::function<void(tLLSpriteZonaAmbSprites* Sender, int X, int Y, tLLSprite* parSprite)>;
using tLLSpriteNotificacio = std::function<void(tLLSpriteZonaAmbSprites* Sender)>;

// The marks of a marked sprite and the state of a press, a move or a resize.
class tLLSpriteMarquesSeleccioSprite {
public:
    explicit tLLSpriteMarquesSeleccioSprite(tLLSprite* parSprite) : Sprite(parSprite) {}
    QRect Posicio(tLLSpriteMarcaSeleccio parTipMarca) const;
    bool Assenyalant(tLLSpriteMarcaSeleccio parTipMarca, int X, int Y) const;
    void CanviaTamany(int X, int Y);

    int fSpriteXDown = 0, fSpriteYDown = 0, fSpriteWidthDown = 0, fSpriteHeightDown = 0;
    tLLSpriteMarcaSeleccio fQuadratActiu = tLLSpriteSPR_msCap;
    tLLSpriteTipusMarcatge TipusMarcatge = tLLSpriteSPRM_No;
    tLLSprite* Sprite = nullptr;
};

// The square of a handle for a sprite's rectangle (right and bottom edges exclusive).
QRect PosicioMarcaSprite(int X, int Y, int Width, int Height, tLLSpriteMarcaSeleccio parTipMarca);

class tLLSprite : public QObject {
    Q_OBJECT
public:
    // Raises "Owner ha de ser tLLSpriteZonaAmbSprites" when the owner is not a zone.
    explicit tLLSprite(QObject* AOwner);
    ~tLLSprite() override;

    int X() const { return fX; }
    int Y() const { return fY; }
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    void SetX(int v) { fX = v; }
    void SetY(int v) { fY = v; }
    void SetWidth(int v) { fWidth = v; }
    void SetHeight(int v) { fHeight = v; }

    void DibuixaSprite(QPainter& parCanvas);
    void EdicioMostraMarquesSeleccio(tLLSpriteTipusMarcatge parTipusMarcatge);
    tLLSpriteTipusMarcatge EstaSpriteMarcat() const {
        return EdicioMarquesSeleccio ? EdicioMarquesSeleccio->TipusMarcatge : tLLSpriteSPRM_No;
    }
    void Invalidate();
    void BringToFront();
    void SendToBack();

    tLLSpriteOnDibuixa OnDibuixaSprite;
    int Capa = 0;
    bool EsImatgePattern = false;
    QPixmap Dibuix;
    QColor ColorFons = Qt::black;
    void* DadesPtr = nullptr;  // what the sprite stands for; never freed by it
    std::unique_ptr<tLLSpriteMarquesSeleccioSprite> EdicioMarquesSeleccio;
    tLLSpriteZonaAmbSprites* ZonaAmbSprites = nullptr;
    bool Visible = true;
    Qt::CursorShape CursorNoEdicio = Qt::ArrowCursor;
    bool NomesMarquesM21iM23 = false;
    bool NomesMarquesM12iM32 = false;

private:
    int fX = 0, fY = 0, fWidth = 0, fHeight = 0;
};

// The sprites of a zone in list order; owns them.
class tLLSpriteLlistaSprites : public tZ72LlistaItemsSuperficie<tLLSprite> {
public:
    tLLSpriteLlistaSprites() = default;
    ~tLLSpriteLlistaSprites();
    tLLSpriteLlistaSprites(const tLLSpriteLlistaSprites&) = delete;
    tLLSpriteLlistaSprites& operator=(const tLLSpriteLlistaSprites&) = delete;
    // Raise "tLLSprite : Get,Index=" / "tLLSprite: Put,Index=" and the index outside 0..Count-1.
    tLLSprite* Get(int Index) const;
    void Put(int Index, tLLSprite* parSprite);
    tLLSprite* operator[](int Index) const { return Get(Index); }
    // Frees every sprite.
    void Clear();
};

class tLLSpriteZonaAmbSprites : public QWidget {
    Q_OBJECT
public:
    explicit tLLSpriteZonaAmbSprites(QWidget* AOwner = nullptr);
    ~tLLSpriteZonaAmbSprites() override;

    tLLSprite* AddSprite(const QPixmap& parDibuix, int parCapa, int X, int Y);
    tLLSprite* PosaSpriteaCursor(const QPixmap& parDibuix, int parCapa);
    void DeleteSprite(tLLSprite* parSprite);
    void DeleteSpritesMarcats();
    tLLSprite* SpriteaPosicio(int X, int Y) const;
    void MarcaObjectesDeRectangle(QRect parRect);
    void AdaptaMarquesGrup();

    tLLSpriteOperacioDefinicioZona OperacioCursor() const { return fOperacioCursor; }
    void SetOperacioCursor(tLLSpriteOperacioDefinicioZona valor);

    // Renders the zone into its work space (background, parent's picture, layers, rubber band).
    void PintaWorkSpace();
    const QPixmap& WorkSpace() const { return fWorkSpace; }

    // The press, move and release of the surface, callable by tests with plain values.
    void PremRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y);
    void MouRatoli(Qt::MouseButtons b, Qt::KeyboardModifiers m, int x, int y);
    void DeixaRatoli(Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y);

    bool ReadOnly = false;
    int fZXDown = 0, fZYDown = 0, fZXAct = 0, fZYAct = 0;
    bool fDownAZonaBuidaEnEdicio = false;
    tLLSpriteZonaSpritesOnAlta OnOperacioAlta;
    tLLSpriteZonaSpritesOnObteMinMaxInfoSprite OnObteMinMaxInfoSprite;
    tLLSpriteZonaSpritesOnDefineixPropietats OnDefineixPropietats;
    tLLSpriteZonaSpritesOnDefineixPropietats OnClick;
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
    tLLSprite* SpriteCursor = nullptr;
    QColor ColorFons = Qt::white;
    const QPixmap* DibuixFons = nullptr;
    std::unique_ptr<tLLSpriteLlistaSprites> LlistaSprites;
    void* DadesPtr = nullptr;
    bool DibuixarRectangleMultiMarcatge = true;
    // The pointer shape the zone shows now.
    Qt::CursorShape CursorActual() const { return fCursor; }
    void PosaCursor(Qt::CursorShape c);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool TePareZona() const;
    tLLSpriteOperacioDefinicioZona fOperacioCursor = tLLSpriteOPZ_NoEdicio;
    QPixmap fWorkSpace;
    Qt::CursorShape fCursor = Qt::ArrowCursor;
};
