#pragma once
// The floor-plan designer: zones are added and given a look; tables, ornaments, walls and floors
// are placed, moved, resized, copied and deleted; on leaving, the whole plan is saved in one step.
// Users without full access only look.
#include "VQ.Taules.Abstracte.h"

#include <memory>

class QButtonGroup;

class TVQTADEFF : public TVQTAABSF {
    Q_OBJECT
public:
    TVQTADEFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTADEFF() override;

    // Opens the designer modally once every other window agreed to close.
    static void VQMostraDissenyTaules();
    // The open designer, if any.
    static inline QPointer<TVQTADEFF> Actiu;

    enum tEina { eiPunter, eiMesa, eiOrnament, eiParedSuelo };

    QPushButton* BtnPuntero = nullptr;
    QPushButton* BtnMesas = nullptr;
    QPushButton* BtnOrnamentos = nullptr;
    QPushButton* BtnParedesSuelos = nullptr;
    QPushButton* BotoDefZones = nullptr;
    QPushButton* Aceptar = nullptr;

    std::unique_ptr<tVQDadesDibuixMesa> DadesPredefinidesMesa;
    std::unique_ptr<tVQDadesDibuixOrnamento> DadesPredefinidesOrnamento;
    std::unique_ptr<tVQDadesDibuixParedSuelo> DadesPredefinidesParedSuelo;
    bool fAccesTotal = false;

    tEina EinaActiva() const { return fEina; }
    // Arms a tool on every zone (the pointer selects; the others place copies of their template).
    void ActivaEina(tEina parEina);
    // Places a copy of the active tool's template with its top-left corner at (x, y).
    void OperacioAltaObjecte(tZ72ZonaAmbSprites* parZona, Qt::MouseButton parBoto, int x, int y);
    // Whether a table other than parExcepte has that number in any zone.
    bool TestTaulaRepetida(int parNumero, const tZ72Sprite* parExcepte = nullptr) const;
    // Whether the table sprite is smaller than its chairs need; unless testing, enlarges it.
    bool ReferMidaTaulaSiCal(tZ72Sprite* parSprite, bool parTest);
    // Deletes the active zone with its objects when there are at least two.
    void EsborrarZona();
    // Adds a zone at the end and makes it the active one.
    tZ72ZonaAmbSprites* AfegeixZona();
    void RefrescaZonaActiva();
    // A user picture was deleted: every zone, ornament, wall and floor (and tool template) that
    // showed it takes its range's default (200, 101, 201).
    void EsborraImatgeUsuarideLlista(int parNumero);
    // The property dialog of an object or zone (parPlantilla: a tool's template); true on OK.
    bool EditaPropietatsObjecte(tVQDadesObjecte* parObjecte, tZ72Sprite* parSprite, bool parPlantilla);
    // Opens the active zone's dialog (the "Definir Zonas" button).
    void DefineixZona();
    // The table template's dialog, as pressing the tables tool twice does.
    bool EditaPlantilla(tEina parEina);
    // Saves the plan; false (after telling the user) when it could not be saved.
    bool GravaObjectes();

    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    tZ72ZonaAmbSprites* CreaZona(int n) override;
    void CarregaObjectes() override;

protected:
    void FormCreate() override;
    void closeEvent(QCloseEvent* e) override;
    void ColocaPeu() override;

private:
    void ConfiguraZona(tZ72ZonaAmbSprites* parZona);
    void PosaCursor(tZ72ZonaAmbSprites* parZona);
    void MinMaxSprite(tZ72Sprite* parSprite, int& vMinHeight, int& vMinWidth);
    void DefineixPropietatsObjecte(tZ72ZonaAmbSprites* parZona, tZ72Sprite* parSprite);
    void CopiaPlantilla();
    tEina fEina = eiPunter;
    QButtonGroup* fGrupEines = nullptr;
    bool fEinaJaPremuda = false;
    bool fAcceptat = false;
};
