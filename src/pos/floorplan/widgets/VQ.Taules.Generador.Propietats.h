#pragma once
// The property dialogs of the floor-plan designer: zones, tables, walls and floors, ornaments.
// Each edits the object it is given in place when it ends with OK; without full access its
// controls only show.
#include "VQ.Taules.Tipus.h"
#include "Z72.Finestres.h"

#include <QHash>
#include <QImage>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;

// The file of a new user picture: the open-picture dialog, or the hook tests install (empty: cancel).
QString DemanaFitxerImatgeTaules(QWidget* parPare);
inline std::function<QString(QWidget* parPare)> OnDemanaFitxerImatgeTaules;

// What every property dialog shares: the accept and cancel buttons, the picture choice (built-in
// pictures and the plain colour) and the colour being edited.
class TVQTADEFAF : public TZ72FinestraF {
    Q_OBJECT
public:
    TVQTADEFAF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QPushButton* BotoINT = nullptr;
    QPushButton* BotoESC = nullptr;
    // The picture choice (never shown): the plain colour, the built-in pictures of the range and
    // the user's slots, each with its number; the grid below shows it and changes it.
    QComboBox* ComboImatges = nullptr;
    TColor ColorFijo = clVQBlanc;
    bool fAccesTotal = true;
    // A click on the colour cell of the shown dialog opens the colour dialog.
    bool ColorDialogActivat = true;

    // The picture grid: 60 × 60 cells, five a row, with a vertical scroll bar: the built-in
    // pictures, the colour cell, one cell per user slot and the new-picture cell.
    static constexpr int CellaNovaImatge = -2;
    QScrollArea* ScrollImatges = nullptr;
    QWidget* DrawGridImatges = nullptr;
    // The pop-up menu over a user picture cell: read a picture into it, delete it.
    QMenu* MenuImatges = nullptr;
    QAction* MenuItemLeer = nullptr;
    QAction* MenuItemEsborrar = nullptr;
    // The picture numbers of the grid's cells in reading order (CellaNovaImatge for the new one).
    QList<int> CellesImatges() const;
    // The cell of a picture number (or CellaNovaImatge) in the grid; empty when it has none.
    QRect RectCellaImatge(int parNumero) const;
    // The grid's painting and mouse, handed over by the grid.
    void PintaGraellaImatges(QPainter& parPainter);
    void ClicaGraellaImatges(QPoint parPunt, Qt::MouseButton parBoto, QPoint parGlobal);
    virtual void DobleClicGraellaImatges() {}

    // The picture number when the dialog opened.
    int fNumImgInicial = -1;

    // The picture number chosen (the colour number for the plain colour).
    int ImatgeEscollida() const;
    void EscullImatge(int parNumero);
    // The choice is the plain colour or a picture that exists.
    bool ImatgeValida() const;
    // The user slots shown (the highest stored slot + 1).
    int NombreImatgesUsuari() const { return fNumImgsUsuari; }

    // Reads a picture file into a user slot: with parEnLEscollida the chosen one when a user slot is
    // chosen, else the first free slot (a new one at the end while fewer than 40). True when stored.
    bool LlegeixImatgeUsuari(bool parEnLEscollida = false);
    // Deletes the chosen user picture after asking; true when deleted.
    bool EsborraImatgeUsuariEscollida();
    // The designer's answers: a user picture was stored again (its cached picture is stale) or
    // deleted (every object that showed it takes the default).
    std::function<void(int parNumero)> OnImatgeUsuariCanviada;
    std::function<void(int parNumero)> OnImatgeUsuariEsborrada;

    void reject() override;
    // Delete on the picture choice deletes the chosen user picture.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    // Fills the picture choice with the colour number, the built-in pictures from parPrimer and
    // the user's pictures from parPrimerUsuari (-1: none).
    void PreparaImatges(int parColor, int parPrimer, int parPrimerUsuari = -1);
    // Accepts the dialog's values only with a valid picture (else says so and stays open).
    bool ComprovaImatge();
    // The controls in a column; the buttons at the bottom.
    void AfegeixFila(const QString& parEtiqueta, QWidget* parControl);
    virtual void Accepta() = 0;
    void Habilita();
    QWidget* fCos = nullptr;
    int fFiles = 0;
    int fColorImatge = 200;
    int fPrimerUsuari = -1;
    int fNumImgsUsuari = 0;

private:
    void ActualitzaItemUsuari(int parSlot, const QImage& parImatge);
    void HabilitaImatgesUsuari();
    bool EsImatgeUsuari(int parNumero) const;
    void AjustaGraellaImatges();
    QHash<int, QImage> fImatgesCella;
};


// The table's properties: number, tariff, billing kind, shape, chairs and first chair's angle.
class TVQTADEFTF : public TVQTADEFAF {
    Q_OBJECT
public:
    TVQTADEFTF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLineEdit* NumTaula = nullptr;
    QComboBox* ComboTarifa = nullptr;
    QComboBox* ComboSisFact = nullptr;
    QRadioButton* RadioQuadrada = nullptr;
    QRadioButton* RadioRodona = nullptr;
    QLineEdit* NumCadires = nullptr;
    QLabel* LValors = nullptr;
    QLineEdit* Angle = nullptr;

    // parPlantilla: the tool's template (any number, 0 meaning the next free one).
    void IndicaDades(tVQDadesDibuixMesa* parMesa, bool parPlantilla);
    // Whether another table already has the number (the designer answers).
    std::function<bool(int)> TestTaulaRepetida;
    // Whether the placed table is now too small for its chairs (parTest), or enlarges it.
    std::function<bool(bool parTest)> ReferMidaTaulaSiCal;

    bool ValidaNumTaula();
    bool ValidaNumCadires();

protected:
    void Accepta() override;

private:
    void MostraForma();
    tVQDadesDibuixMesa* fMesa = nullptr;
    bool fPlantilla = false;
};

// The zone's properties: name, tariff, billing kind, scale, plates and background; adding and
// deleting zones.
class TVQTADEFZF : public TVQTADEFAF {
    Q_OBJECT
public:
    TVQTADEFZF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QLineEdit* NomZona = nullptr;
    QComboBox* ComboTarifa = nullptr;
    QComboBox* ComboSisFact = nullptr;
    QSlider* EscalaCadiresiPlats = nullptr;
    QCheckBox* CheckMostrarPlats = nullptr;
    QPushButton* Boto2LinA = nullptr;
    QPushButton* Boto2LinB = nullptr;

    void IndicaDades(tVQDadesDibuixZona* parZona);
    // The designer's zone steps: how many zones, add one (made active, answers its data), delete
    // the active one (answers the data of the zone that becomes active), and the scale check:
    // whether tables of the zone are too small (parTest) or enlarges them.
    std::function<int()> NombreZones;
    std::function<tVQDadesDibuixZona*()> AfegeixZona;
    std::function<tVQDadesDibuixZona*()> EsborraZona;
    std::function<bool(bool parTest)> ReferMidesZona;

    void AfegeixZonaClick();
    void EsborraZonaClick();

protected:
    void Accepta() override;

private:
    bool AplicaCanvis();
    void HabilitaZones();
    tVQDadesDibuixZona* fZona = nullptr;
};

// A wall's or floor's properties: kind, frame width and colour, slanted width and fill.
class TVQTADEFPF : public TVQTADEFAF {
    Q_OBJECT
public:
    TVQTADEFPF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    QComboBox* ComboBoxForma = nullptr;
    QSlider* AmpleMarc = nullptr;
    QPushButton* BotoColorMarc = nullptr;
    QSlider* AmpleParetInclinada = nullptr;
    TColor ColorMarco = clVQGray;

    void IndicaDades(tVQDadesDibuixParedSuelo* parDades, bool parPlantilla);

protected:
    void Accepta() override;

private:
    void HabilitaMarc();
    tVQDadesDibuixParedSuelo* fDades = nullptr;
};

// An ornament's picture and colour.
class TVQTADEFOF : public TVQTADEFAF {
    Q_OBJECT
public:
    TVQTADEFOF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    void IndicaDades(tVQDadesDibuixOrnamento* parDades, bool parPlantilla);
    // A double click on the grid accepts.
    void DobleClicGraellaImatges() override { Accepta(); }

protected:
    void Accepta() override;

private:
    tVQDadesDibuixOrnamento* fDades = nullptr;
};
