#pragma once
// The agenda's configuration dialog: which users the other-users page shows, in which order,
// and which task kinds every planner hides. Inputs and results travel in the options:
// "LlistaTotsUsuarisL", "LlistaTotsUsuarisNom", "LlistaActiusUsuarisL" (string lists, in);
// "FiltreTasques" (hidden kind letters, in and out, changed as the boxes change);
// "FiltreAltresUsuaris" (the users shown, each followed by "|", written on OK).
#include "Z72.Finestres.TractamentEspecial.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class QToolButton;

inline constexpr int TextCodiUsuariCRCF = 27225;
inline constexpr int TextNomUsuariCRCF = 27226;
inline constexpr int TextFilaBuidaCRCF = 27240;
inline constexpr int TextSenseUsuarisCRCF = 27241;

class TKDCRCFF : public TZ72TRAREspecialF {
    Q_OBJECT
public:
    TKDCRCFF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    enum tCRCFPosicio { poCRCFGridDisponibles, poCRCFGridPresentats, poCRCFTasques, poCRCFBotons };

    QGroupBox* MarcUsuaris = nullptr;
    QLabel* LDisponibles = nullptr;
    QLabel* LPresentados = nullptr;
    QTableWidget* Disponibles = nullptr;
    QTableWidget* Presentados = nullptr;
    QToolButton* BotoMouDreta = nullptr;
    QToolButton* BotoMouEsquerra = nullptr;
    // The drop position while dragging over the visible users.
    QWidget* LineaIndicadora = nullptr;
    QGroupBox* MarcTasques = nullptr;
    // One box per kind: A, D, V, O, C, T, 1, 2, 3, R.
    QList<QCheckBox*> CBTasques;

    tCRCFPosicio Posicio() const { return fPosicio; }
    void CanviaPosicioCRCF(tCRCFPosicio parPosicio);
    // The codes of the visible list, placeholder left out.
    QStringList UsuarisPresentats() const;
    bool EstaEnInsercio() const { return fEstaEnInsercio; }

    // Copies the selected available users not yet visible to the visible list at parFila
    // (clamped to the placeholder row).
    void AfegeixUsuarisSeleccionats(int parFila);
    // A visible row moved to parFila (a drop on the placeholder puts it last).
    void MouUsuariPresentat(int parOrigen, int parFila);
    // A drop on the visible list at parFila from the available (true) or the visible list.
    void DeixaAPresentats(bool parDesDeDisponibles, int parFila);
    bool ValidaUsuarisPresentats() const;

    void Boto2LinAClick();
    void BotoINSClick();
    void BotoSUPClick();
    void BotoINIClick();
    void BotoFINClick();
    void BotoINTClick();
    void BotoMouDretaClick();

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;

protected:
    void FormCreate() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CarregaUsuarisDisponibles();
    void CarregaUsuarisPresentats();
    void CarregaTasquesVisibles();
    void ActualitzaBotonsCRCF(tCRCFPosicio parPosicio);
    void PintaColors();
    QString DonaNomUsuariCRCF(const QString& parCodi) const;
    void PosaFila(QTableWidget* parGraella, int parFila, const QString& parCodi, const QString& parNom);
    int FilaPlaceholder() const;
    void AcabaInsercio();
    void CBTascaChanged(QCheckBox* parCaixa);
    // Drags between the grids.
    void IniciaArrossegament(QTableWidget* parOrigen);
    int FilaDeDeixar(const QPoint& parPuntViewport) const;

    QStringList fTotsL, fTotsNom, fActius;
    tCRCFPosicio fPosicio = poCRCFBotons;
    bool fEstaEnInsercio = false;
    bool fCarregant = false;
    QPoint fPuntPremut;
};
