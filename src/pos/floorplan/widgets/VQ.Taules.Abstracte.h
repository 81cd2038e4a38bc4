#pragma once
// The base of every table-map window: it loads the stored plan once, shows one zone at a time with
// a zone selector in its footer, converts between pixels and map units on its map panel, caches the
// built-in pictures and paints tables, walls and floors on the zones' sprites.
#include "VQ.Taules.Tipus.h"
#include "Z72.Controls.Sprite.h"
#include "Z72.Finestres.h"

#include <QHash>
#include <QPixmap>
#include <functional>

class QLabel;
class QPushButton;

// The private message that loads the plan (posted or sent by the map windows).
inline constexpr int WM_VQCarregaTaules = 1473;

// Messages of the table-map windows: the framework's dialog, or the hook tests install.
int MissatgeTaules(const QString& parTexte, int parTipus, int parBotons);
inline std::function<int(const QString& parTexte, int parTipus, int parBotons)> OnMissatgeTaules;

// Sends (or posts) the load message to a map window.
void EnviaCarregaTaules(QObject* parFinestra, int parParametre, bool parPostat);

class TVQTAABSF : public TZ72FinestraF {
    Q_OBJECT
public:
    TVQTAABSF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTAABSF() override;

    QWidget* Panell = nullptr;
    QWidget* PanellPeu = nullptr;
    QPushButton* Sortir = nullptr;
    QWidget* PanelSelZona = nullptr;
    QPushButton* BotoAnteriorZ = nullptr;
    QLabel* SelZona = nullptr;
    QPushButton* BotoSeguentZ = nullptr;

    // The language text of the caption, followed by the zone's name.
    int TagTitol = 62100;
    bool CarregatsObjectes = false;
    int IndexZonaActiva = 0;
    // The zones by index; each panel is a child of Panell and carries its tVQDadesDibuixZona.
    QList<tZ72ZonaAmbSprites*> LlistaZones;

    tZ72ZonaAmbSprites* GetZona(int parIndex) const;
    tZ72ZonaAmbSprites* ZonaActiva() const { return GetZona(IndexZonaActiva); }
    static tVQDadesDibuixZona* DadesZona(const tZ72ZonaAmbSprites* parZona);
    static tVQDadesObjecte* DadesSprite(const tZ72Sprite* parSprite);

    // Loads the whole plan into the zones (the live map and the designer extend it).
    virtual void CarregaObjectes();
    // Shows the active zone, hides the others and sets the selector and the caption.
    virtual void MostraZonaActiva();
    // A zone with the default data at index n (the zone there before is freed).
    virtual tZ72ZonaAmbSprites* CreaZona(int n);
    // The panel's background from the zone's colour and picture.
    void AdaptaPropietatsZonaPerPaint(tZ72ZonaAmbSprites* parZona);
    // A picture by number: built-in (ornaments 101-159, floors 201-259) or the user's own
    // (160-199, 260-299, read from the company once); a missing one gives the first built-in of its
    // range; null for any other number.
    const QPixmap* DonaBitmap(int parNumero);
    // Forgets the cached user picture of that number (it is read again when next asked for).
    void AlliveraBitmapLlistaUsuari(int parNumero);

    // Pixel and map-unit conversions on this window's map panel.
    tVQEscalaPla EscalaPla() const;
    // A sprite for a copy of the object at pixel position (x, y) of a zone; null for other classes.
    tZ72Sprite* CreaSpriteObjecte(tZ72ZonaAmbSprites* parZona, int x, int y, const tVQDadesObjecte& parObjecte);
    // Paints a table (its cached picture, rebuilt on change), a wall or a floor; true when painted.
    bool DibuixaObjecte(tZ72Sprite* parSprite, QPainter& parCanvas);
    // The plan as the zones hold it now, in map units (the cursor sprite left out).
    tVQPla PlaActual() const;
    // Every table sprite of every zone.
    QList<tZ72Sprite*> SpritesTaules() const;
    void ZonaAnterior();
    void ZonaSeguent();

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Places the zone panels over the map panel and the footer's controls.
    virtual void ColocaPeu();
    // The load message; parParametre as sent.
    virtual void CarregaTaulesMissatge(int parParametre);
    // The plan in map units, from the database (the designer and the live map read it alike).
    virtual tVQPla LlegeixPla();

private:
    void Redimensiona();
    QHash<int, QPixmap> fBitmaps;
    QSize fMidaPanell;
};
