#pragma once
// The live table map: the floor plan with every table painted by the states of its open
// documents, the customer's name or the amount on it, refreshed every 7 seconds (never two
// refreshes at once); a click hands the table to the sale window. The touch variant is shown
// full-screen by the touch sale window and answers the table picked.
#include "VQ.Taules.Abstracte.h"

#include <QTimer>

class QLabel;

enum tVQTAEXEModeInfo { miTaulaClient, miPreu };

class TVQTAEXEF : public TVQTAABSF {
    Q_OBJECT
public:
    TVQTAEXEF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);
    ~TVQTAEXEF() override;

    // Informes > Estado Mesas and F3 on the keyboard window's table field: opens the map (or brings
    // it forward and refreshes it).
    static void MostraEstatTaules();
    // Refreshes one table (or all with -1) on the open live map, if any.
    static void VQRefrescaStatusTaulaASituacioTaules(int parTaula);
    // The open live map of the main window, null when closed.
    static TVQTAEXEF* Obert();

    QTimer* Timer1 = nullptr;
    QWidget* PColorsLegenda = nullptr;
    QLabel* Lcolor[5] = {};
    QPushButton* BtnInfo = nullptr;
    QList<QPushButton*> BotonsZona;
    tVQTAEXEModeInfo fModeInfo = miTaulaClient;
    bool fVolTancar = false;
    bool fRefrescant = false;
    int fRefrescos = 0;

    // Reads the states of all tables (or one) and repaints those that changed.
    void CarregaEstatTaules(int parTaula = -1);
    // The tables of the active zone that are free.
    int TaulesLliures() const;
    // A table was picked: hands its number to the open sale window or opens the one that suits the user.
    virtual void EscullTaula(int parTaula);
    // The table sprite with that number, or null.
    tZ72Sprite* SpriteTaula(int parNumero) const;
    void CanviaModeInfo();

    void MostraZonaActiva() override;
    void CarregaObjectes() override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    void ColocaPeu() override;
    void CarregaTaulesMissatge(int parParametre) override;
    void closeEvent(QCloseEvent* e) override;
    void ConstrueixBotonsZona();
    void RefrescaBotonsZona();

private:
    bool fConstruintBotons = false;
};

// The full-screen touch variant, shown modally: a table picked closes it with that number.
class TVQTAEXEFTPT : public TVQTAEXEF {
    Q_OBJECT
public:
    TVQTAEXEFTPT(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    // Shows the touch map modally; the table picked, 0 when none.
    static int EscullTaulaTactil();
    // Whether a table with that number is on the map (parCadires its chairs).
    bool ExisteixTaula(int parNumero, int& parCadires, int& parComptades) const;

    int TaulaEscollida = 0;
    void EscullTaula(int parTaula) override;
    void reject() override;
    // When waiters identify by key and the touch window holds no document: the key dialog, with
    // the waiter of table parTaula offered; false when no key was accepted.
    bool ClauCambrerDonada(int parTaula);

protected:
    void FormCreate() override;
};
