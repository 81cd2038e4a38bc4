#pragma once
// The spelling options dialog: the language, the checking options, and the personal dictionary's
// added words, automatic corrections and excluded words of the chosen language.
#include "Z72.Corrector.Motor.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;
class TZ72CorrectorOrtografic;

class TZ72FinestraCorrectorOrtograficConfiguracio : public QDialog {
    Q_OBJECT
public:
    TZ72FinestraCorrectorOrtograficConfiguracio(TZ72CorrectorOrtografic& parServei, tZ72MotorOrtografic& parMotor,
                                                QWidget* parent);
    ~TZ72FinestraCorrectorOrtograficConfiguracio() override;

    QTabWidget* Pagecontrol = nullptr;
    QComboBox* ComboIdiomas = nullptr;
    QCheckBox* CheckEscribe = nullptr;
    QCheckBox* CheckMayDoble = nullptr;
    QCheckBox* CheckPalRepe = nullptr;
    QCheckBox* CheckIgnoraMaius = nullptr;
    QCheckBox* CheckIgnoraPalNumeros = nullptr;
    QCheckBox* CheckIgnoraHTML = nullptr;
    QCheckBox* CheckIgnoraDirInternet = nullptr;
    QCheckBox* CheckIgnoraAbrevia = nullptr;
    QCheckBox* CheckIgnoraLineasEmpieza = nullptr;
    QLineEdit* EditIgnoraLineasCaracteres = nullptr;
    QLineEdit* EditPalAnadidas = nullptr;
    QPushButton* BotoPalAnadidasAnadir = nullptr;
    QPushButton* BotoPalAnadidasBorrar = nullptr;
    QTableWidget* LVPalAnadidas = nullptr;
    QLineEdit* EditAutoCorreccionReemplazar = nullptr;
    QLineEdit* EditAutoCorreccionCon = nullptr;
    QPushButton* BotoAutoCorreccionAnadir = nullptr;
    QPushButton* BotoAutoCorreccionBorrar = nullptr;
    QTableWidget* LVAutoCorreccion = nullptr;
    QLineEdit* EditPalExcluidas = nullptr;
    QPushButton* BotoPalExcluidasAnadir = nullptr;
    QPushButton* BotoPalExcluidasBorrar = nullptr;
    QTableWidget* LVPalExcluidas = nullptr;
    QPushButton* BotoINI = nullptr;
    QPushButton* BotoFIN = nullptr;
    QPushButton* BotoINT = nullptr;
    QPushButton* BotoESC = nullptr;

    // The language number chosen in the combo (0 when none).
    int LlenguaTriada() const;
    // The personal dictionary of a language as this dialog holds it (loaded on first need).
    tZ72DiccionariPersonal* Diccionari(int parLlengua);
    // The enabling of the six add and delete buttons, from the focus and the texts.
    void RefrescaBotons();

protected:
    void done(int r) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TZ72CorrectorOrtografic& fServei;
    tZ72MotorOrtografic& fMotor;
    // Ten slots by language number; the engine's own dictionary is used, never copied, for its language.
    std::array<tZ72DiccionariPersonal*, 10> fSlots{};
    std::array<std::unique_ptr<tZ72DiccionariPersonal>, 10> fPropis;
    tZ72DiccionariPersonal* DiccionariActual();
    void OmpleLlistes();
    void AfegeixALlista(QLineEdit* parEdit, QTableWidget* parGraella, bool (tZ72DiccionariPersonal::*parAfegeix)(const QString&));
    void EsborraDeLlista(QLineEdit* parEdit, QTableWidget* parGraella, bool (tZ72DiccionariPersonal::*parTreu)(const QString&));
    void AfegeixParaula();
    void EsborraParaula();
    void AfegeixCorreccio();
    void EsborraCorreccio();
    void AfegeixExclosa();
    void EsborraExclosa();
    void Accepta();
    bool FocusA(const QWidget* parWidget) const;
};
