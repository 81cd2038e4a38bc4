#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QLineEdit;
class tZ72BotoTPT;

enum tTipusTeclatVirtual { tvNo, tvTPVTactil, tvTPVDispositiuMobilOrientacioVertical, tvTPVTactilPSW, tvTPVTactilKDCATA };

// The on-screen keyboard of the touch windows: at most one, docked at the bottom of the window
// in use, typing into that window's focused field as a physical keyboard would. A full keyboard
// of five rows, and a compact three-page one for the portrait handheld.
class tZ72TeclatVirtualF : public QWidget {
    Q_OBJECT
public:
    ~tZ72TeclatVirtualF() override;

    // Shows the keyboard of that kind over the active window (or parFinestra), or hides it (tvNo).
    static void MostraTeclatVirtual(tTipusTeclatVirtual parTipus, QWidget* parFinestra = nullptr);
    // The kind shown, tvNo when there is no visible keyboard.
    static tTipusTeclatVirtual UltimAspecteMostrat();
    static tZ72TeclatVirtualF* Instancia();

    std::function<void(tZ72TeclatVirtualF*)> OnPulsaINTRO, OnPulsaESC;
    bool MostraMaiuscules = true;

    void AdaptaAspecte(tTipusTeclatVirtual parTipus);
    void ProcessaTecla(QChar parTecla);
    tZ72BotoTPT* Tecla(const QString& parNom) const;
    QLineEdit* EditBusca() const { return fEditBusca; }
    tTipusTeclatVirtual Tipus() const { return FUltimAspecteMostrat; }
    // The compact keyboard's page: 0 letters, 1 numbers, 2 symbols.
    int PaginaCompacte() const;

private:
    explicit tZ72TeclatVirtualF(QWidget* parFinestra, tTipusTeclatVirtual parTipus);
    void CreaTeclatComplet();
    void CreaTeclatCompacte();
    void PosaMaiuscules(bool parMaiuscules);
    void PosaPaginaCompacte(int parPagina);
    void TeclaClick(tZ72BotoTPT* parTecla);
    tZ72BotoTPT* NovaTecla(QWidget* parPare, const QString& parNom, int x, int y, int w = 44, int h = 44);

    tTipusTeclatVirtual FUltimAspecteMostrat = tvNo;
    QWidget* fPanellBusca = nullptr;
    QLineEdit* fEditBusca = nullptr;
    QWidget* fPanellTeclat = nullptr;
    QWidget* fPanellCompacte = nullptr;
    QList<tZ72BotoTPT*> fTecles;
    static inline QPointer<tZ72TeclatVirtualF> fInstancia;
};
