#pragma once
#include "Z72.CampsExtra.h"
#include "Z72.Controls.Combo.h"
#include "Z72.Util.System.h"

#include <QWidget>
#include <functional>

class QLabel;
class QScrollArea;
class QTabWidget;
class tZ72Label;
class tZ72Memo;
class tZ72MantMDIF;

// Mode of a tab's controls: bound to the table's columns, or plain controls of the designer.
enum tZ72ModeCampsExtra { mceExecucio = 0, mceDisseny = 1 };

// The titled frame of a frame item: a rounded outline with its title on the top line, drawn
// through so the controls behind it show.
class tZ72MarcCampsExtra : public QWidget {
    Q_OBJECT
public:
    explicit tZ72MarcCampsExtra(QWidget* parent = nullptr);
    TColor ColorMarc() const { return FColorMarc; }
    void SetColorMarc(TColor parColor);
    QString Caption() const { return fCaption; }
    void SetCaption(const QString& parText);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    TColor FColorMarc = 16512;
    QString fCaption;
};

// The drop-down list of an editor with a closed value list.
class tZ72cExtraComboDisseny : public tZ72ComboBox {
    Q_OBJECT
public:
    using tZ72ComboBox::tZ72ComboBox;
};

// The control prefix of a bound extra field: "CAMPO_EXTRA_" + field name.
inline const QString kPrefixControlCampExtra = QStringLiteral("CAMPO_EXTRA_");

// Finds a field of the list without regard to case; false for a missing one.
bool BuscaCampEstructura(const QString& parNom, const tZ72cExtraEstructura& parEstructura, QChar& parTipus,
                         int& parLongitud, int& parDecimals, QString& parPredefinit);
// The inner widget of a tab's scroll box (the controls' parent); null for anything else.
QWidget* InteriorScrollbox(QObject* parScrollbox);
// Makes a tab's scroll box show the page it lies on.
void MostraFonsPagina(QScrollArea* parScrollbox);
// Frees every child control of a container, the last first.
void BuidaControls(QWidget* parContenidor);
// Fills a drop-down list from a value list (nothing in design mode).
void OmpleComboValors(tZ72ComboBox* parCombo, const QString& parValors, bool parDisseny);
// The top a control sorts by: its top, 9 more for a frame (its title line).
int TopOrdenacio(const QWidget* parControl);
// Keyboard order of a container's controls by position; a frame brings the controls inside it.
void OrdenaTabulacio(QWidget* parContenidor);
// Rebuilds the controls of one tab inside its scroll box (fPtrControl of the tab). An item whose
// field the list lacks (compared without regard to case) gets no control and stays in the model.
void ConstrueixControlsCampsExtra(tZ72ModeCampsExtra parMode, tZ72cExtraControlScrollbox* parPestanya,
                                  const tZ72cExtraEstructura& parEstructura);
// Creates, places and sets up the control of one item; null when the item gets none.
QWidget* CreaControlCampExtra(tZ72ModeCampsExtra parMode, tZ72cExtraControlScrollbox* parPestanya,
                              const tZ72cExtraEstructura& parEstructura, tZ72cExtraControl* parItem);
// Recolours the frames of every extra page of a window.
void ColorMarcsPestanyesExtra(QTabWidget* parPagines, TColor parColor);
// Shows the window's observations memos on the panel of its first page unless an extra tab
// already shows the same field.
void PosicionaCampsMemoOBSERVACIOaPanelPrimeraPestanya(const tZ72cExtraControls& parModel, QWidget* parPanel,
                                                       const QString& parNomCamp, QWidget* parLabel, tZ72Memo* parMemo,
                                                       const QString& parNomCamp2, tZ72Label*& parLabel2,
                                                       tZ72Memo*& parMemo2);

// The extra pages of a maintenance window, rebuilt from its table's model when its tables open.
void ConstrueixPestanyesCampsExtra(tZ72MantMDIF& parFinestra);

// Installs the extra fields in the program: the models loaded at company opening and creation,
// the extra pages of the maintenance windows and their configuration button.
void InstallaCampsExtra();
