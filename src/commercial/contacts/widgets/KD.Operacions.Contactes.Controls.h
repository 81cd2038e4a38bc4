#pragma once
// The agenda's planners: a day planner whose positions are days or users, with a side bar of
// slots and the working hours of each position, and a month view with the items across days.
// Items carry the task in their text (KD.Operacions.Contactes.Items.h); moves, resizes and
// deletes go back to the database through the write-back, and the view changes only when the
// write succeeded.
#include "KD.Operacions.Contactes.ExportaMes.h"
#include "KD.Operacions.Contactes.Items.h"

#include <QBasicTimer>
#include <QImage>
#include <QList>
#include <QWidget>
#include <utility>

class QMimeData;
class QPainter;

// Pictures of the planners by "idx:" index: the alarm mark, the done and cancelled templates, then
// the done and cancelled marks recoloured for each task kind. parNumImatgesInici: the form pictures.
QList<QImage> ImatgesPlannersCRM(int& parNumImatgesInici);
// The done (parCancellat false) or cancelled template recoloured for kind index parTipus: the
// colour of pixel (0,0) becomes transparent, the marker colours take the kind's shades.
QImage RecoloreixMarcaCRM(const QImage& parPlantilla, int parTipus, bool parCancellat);
// Drop the recoloured marks (from parNumImatgesInici on) and append them again: ten done marks,
// then ten cancelled marks, one per kind index.
void TreuImatgesTasques(QList<QImage>& parImatges, int parNumImatgesInici);
void CreaImatgesTasques(QList<QImage>& parImatges, int parNumImatgesInici);
// Re-evaluates the flashing rule of each item; an item whose flashing changes is inverted.
// True when one changed.
bool RecalculaParpelleigCRM(QList<tKDPlannerItem>& parItems, const QDateTime& parAra);
// The drag data of a task leaving the month view, and the task number it carries (empty when
// the data is not a task).
QMimeData* MimeTascaCRM(const tKDPlannerItem& parItem);
QString ClauTascaDeMimeCRM(const QMimeData* parDades);
// A colour stored red in the low byte as a toolkit colour; a system colour is the palette's.
QColor ColorCRM(TColor parColor);
// The item's HTML drawn in a rectangle, with its pictures.
// A flashing item in its lit phase is drawn in its track colours.
void DibuixaItemCRM(QPainter& parPainter, const QRect& parRect, const tKDPlannerItem& parItem,
                    const QList<QImage>& parImatges, bool parSeleccionat, bool parEnces = false);

// Positions of the day planner.
enum class tModePlanner { Dies, Usuaris };

// The day, week and other-users planner.
class tZ72DBPlanner : public QWidget {
    Q_OBJECT
public:
    explicit tZ72DBPlanner(QWidget* aOwner = nullptr);

    // Days from parDia (one position a day) or users on parDia (one position a user).
    void FixaDies(const QDate& parDia, int parDies);
    void FixaUsuaris(const QDate& parDia, const QStringList& parUsuaris);
    // Working slots of each position (set after the positions).
    void FixaHoraris(const QList<tKDHorariDiaCRM>& parHoraris);
    void FixaInterval(int parMinuts);
    // Height of one slot's row in pixels (the window fits the working hours to its height).
    void FixaAltFranja(int parAlt);
    // Captions of the positions; a position without one shows its day or user code.
    QStringList Titols;
    // The user whose column title is marked (other-users mode).
    QString UsuariMarcat;
    void FixaItems(const QList<tKDPlannerItem>& parItems);
    // Slot colours of the display outside and inside the working hours, and a position's own
    // (set after the positions; a position without its own takes the display's).
    static constexpr TColor ColorNoActiu = 0xD6E4EA;
    static constexpr TColor ColorActiu = 0xF0FFFF;
    void FixaColorsPosicio(int parPosicio, TColor parNoActiu, TColor parActiu);
    TColor ColorNoActiuPosicio(int parPosicio) const;
    TColor ColorActiuPosicio(int parPosicio) const;

    QDate LlegeixDay() const { return fDia; }
    tModePlanner Mode() const { return fMode; }
    int Posicions() const { return fMode == tModePlanner::Dies ? fDies : int(fUsuaris.size()); }
    // The user code of a position (other-users mode), else the empty text.
    QString DBPlanner_UsuariActiu(int parPosicio) const;
    const QList<tKDPlannerItem>& Items() const { return fItems; }
    int ItemSeleccionat() const { return fSeleccionat; }
    void SeleccionaItem(int parIndex);

    // Geometry, for the window and for scripted users.
    QRect RectItem(int parIndex) const;
    QPoint Punt(int parPosicio, const QTime& parHora) const;
    int AltFranja() const { return fAltFranja; }
    // Width of the side bar of slots, left of the positions, and height of the header.
    int AmpleBarra() const { return kAmpleBarra; }
    int AltCapcalera() const { return kAltCapcalera; }

    // Draws the planner on a printer's page (no selection, no hint).
    void PrintTo(QPainter& parPainter, const QRect& parRect);
    // The status of the selected item ("P", "V", "A", "R" or the toggle "VP").
    bool CanviaStatusItemAgenda(const QString& parStatus);

    tKDEscripturaPlanner* Escriptura = nullptr;
    tKDContextItems Context;
    QList<QImage> Imatges;
    // Ctrl-drag: copies the item's task and answers the copy's number (false: nothing copied).
    std::function<bool(const tKDPlannerItem& parItem, const QString& parUsuari, QString& parNumeroDesti)> OnCopia;
    // Drops from the legend and the wait lists: whether the data is taken at a point, and the drop.
    std::function<bool(const QMimeData* parDades, const QPoint& parPunt)> OnDragOver;
    std::function<void(const QMimeData* parDades, const QPoint& parPunt)> OnDragDrop;
    // The cell under a point: its position and the start of its slot; false on the header, the
    // side bar or outside the positions.
    bool CelaA(const QPoint& parPunt, int& parPosicio, QDateTime& parInici) const;
    int Interval() const { return fInterval; }
    // After a write, a copy or a delete that succeeded.
    std::function<void()> OnCanvi;
    // The Delete key: when set, the handler gets the selected item and nothing else is done.
    std::function<void(const tKDPlannerItem& parItem)> OnItemDelete;
    // What the Delete key does with the selected item; false without one.
    bool EsborraSeleccionat();

    // The header, drawn at the top of the rows shown: section 0 is the corner over the side bar,
    // 1 to Posicions() the positions, Posicions() + 1 the strip after the last position (kept
    // only while the header navigates). -1 off the header.
    int SeccioCapcalera(const QPoint& parPunt) const;
    // A left click on the header (its section); no item is selected from the header.
    std::function<void(int parSeccio)> OnClicCapcalera;
    // The header of the week and other-users planners steps back from its corner and on from the
    // strip after the last position: both show an arrow.
    void FixaCapcaleraNavegable(bool parNavegable);
    bool CapcaleraNavegable() const { return fNavegable; }

    // The rows shown (the planner's own rectangle inside its scroll area, the header included).
    QRect ZonaVisible() const;
    // Whether some item lies wholly above the rows shown (hidden under the header or scrolled
    // away) or wholly below them.
    bool ItemsOcults(bool parAmunt) const;
    // Tells OnItemsOcults both answers (after a scroll, a resize or new items).
    void ComprovaItemsOcults();
    std::function<void(bool parAmunt, bool parVisible)> OnItemsOcults;

    // Flashing: a 500 ms timer; each tick calls OnTimer, then switches the lit phase of the
    // flashing items. RefrescaParpelleigItems re-evaluates the rule every eighth call.
    void UpdateTimer();
    bool TimerActiu() const { return fTimer.isActive(); }
    std::function<void()> OnTimer;
    bool FaseParpelleig() const { return fFase; }
    void RefrescaParpelleigItems();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* parEvent) override;
    void mousePressEvent(QMouseEvent* parEvent) override;
    void mouseMoveEvent(QMouseEvent* parEvent) override;
    void mouseReleaseEvent(QMouseEvent* parEvent) override;
    void keyPressEvent(QKeyEvent* parEvent) override;
    void keyReleaseEvent(QKeyEvent* parEvent) override;
    void timerEvent(QTimerEvent* parEvent) override;
    void dragEnterEvent(QDragEnterEvent* parEvent) override;
    void dragMoveEvent(QDragMoveEvent* parEvent) override;
    void dropEvent(QDropEvent* parEvent) override;
    void moveEvent(QMoveEvent* parEvent) override;
    void resizeEvent(QResizeEvent* parEvent) override;

private:
    void Dibuixa(QPainter& p, const QRect& parRect, bool parImpressio);
    int AmplePosicio(int parAmple) const;
    // Width of the strip after the last position (0 unless the header navigates, and on paper).
    int AmpleFinal() const { return fNavegable && !fImprimint ? kAmpleFinal : 0; }
    QDate DiaPosicio(int parPosicio) const;
    int PosicioDeItem(const tKDPlannerItem& parItem) const;
    QRect RectItemA(const tKDPlannerItem& parItem, int parPosicio, const QDateTime& parInici,
                    const QDateTime& parFi, int parAmple) const;
    int PosicioDeX(int x) const;
    QTime HoraDeY(int y, bool parAmunt) const;
    int ItemA(const QPoint& parPunt) const;
    void MostraHint(const QPoint& parPunt, const QDateTime& parInici, const QDateTime& parFi);

    tModePlanner fMode = tModePlanner::Dies;
    QDate fDia;
    int fDies = 1;
    QStringList fUsuaris;
    QList<tKDHorariDiaCRM> fHoraris;
    QList<std::pair<TColor, TColor>> fColorsPosicions;
    int fInterval = 30;
    int fAltFranja = 18;
    static constexpr int kAmpleBarra = 48;
    static constexpr int kAltCapcalera = 22;
    static constexpr int kAmpleFinal = 18;
    bool fNavegable = false;
    bool fImprimint = false;
    QList<tKDPlannerItem> fItems;
    int fSeleccionat = -1;
    // Drag state.
    enum class Arrossegament { Cap, Moure, Mida } fArrossegament = Arrossegament::Cap;
    QPoint fPuntInici;
    int fMinutsOffset = 0;
    bool fCopia = false;
    // A copy was made since Ctrl was pressed.
    bool fCopiaFeta = false;
    int fPosicioNova = -1;
    QDateTime fIniciNou, fFiNou;
    QBasicTimer fTimer;
    bool fFase = false;
    int fUltimTestFlash = 0;
};

// The month view of the user's tasks.
class tZ72DBPlannerMonthView : public QWidget {
    Q_OBJECT
public:
    explicit tZ72DBPlannerMonthView(QWidget* aOwner = nullptr);

    void SetDate(const QDate& parData);
    // The shown date (the month shown is its month).
    QDate Date() const { return fData; }
    const tKDGraellaMes& Graella() const { return fGraella; }
    void FixaItems(const QList<tKDPlannerItem>& parItems);
    const QList<tKDPlannerItem>& Items() const { return fItems; }
    int ItemSeleccionat() const { return fSeleccionat; }
    void SeleccionaItem(int parIndex);
    int DiesLaborables = 5;

    // The centre of a day cell, and the rectangle of an item's bar on a day (empty when not shown).
    QPoint PuntDia(const QDate& parDia) const;
    QRect RectItem(int parIndex, const QDate& parDia) const;
    // The day of the cell under a point; null outside the cells (the week numbers' column
    // is AmpleSetmana wide).
    QDate DiaA(const QPoint& parPunt) const;
    int AmpleSetmana() const { return kAmpleSetmana; }
    // The ISO week each row shows.
    int EtiquetaSetmana(int parFila) const { return fGraella.EtiquetaSetmana(parFila); }

    // Writes the shown month to an xlsx file; SenseItems when the month has no item.
    tKDResultatExportacio ExportToExcel(const QString& parArxiuXLS, const QString& parNomFulla, QString& parError) const;
    void PrintTo(QPainter& parPainter, const QRect& parRect);
    // The status of the selected item ("P", "V", "A", "R" or the toggle "VP").
    bool CanviaStatusItemMensual(const QString& parStatus);

    tKDEscripturaPlanner* Escriptura = nullptr;
    tKDContextItems Context;
    QList<QImage> Imatges;
    std::function<void()> OnCanvi;
    // The Delete key: when set, the handler gets the selected item and nothing else is done.
    std::function<void(const tKDPlannerItem& parItem)> OnItemDelete;
    // What the Delete key does with the selected item; false without one.
    bool EsborraSeleccionat();
    // The shown date moved by the keys inside the month.
    std::function<void(const QDate& parData)> OnCanviData;

    // First item slot shown in a week row (Ctrl+plus scrolls a row to its last items).
    int PrimerSlotFila(int parFila) const { return fDesplacament.value(parFila); }
    // Scrolls the rows so that the selected item shows.
    void MostraItemSeleccionat();

    void UpdateTimer();
    bool TimerActiu() const { return fTimer.isActive(); }
    std::function<void()> OnTimer;
    bool FaseParpelleig() const { return fFase; }
    void RefrescaParpelleigItems();

    QSize sizeHint() const override { return {780, 560}; }

signals:
    // An item was dragged out of the view: a drag and drop of the task starts.
    void ArrossegamentIniciat(const QString& parClau);

protected:
    void paintEvent(QPaintEvent* parEvent) override;
    void mousePressEvent(QMouseEvent* parEvent) override;
    void mouseMoveEvent(QMouseEvent* parEvent) override;
    void mouseReleaseEvent(QMouseEvent* parEvent) override;
    void keyPressEvent(QKeyEvent* parEvent) override;
    void timerEvent(QTimerEvent* parEvent) override;

private:
    void Dibuixa(QPainter& p, const QRect& parRect, bool parImpressio);
    void Distribueix();
    int SlotsVisibles() const;
    bool TeclaSenseItem(QKeyEvent* parEvent);
    void ArrossegaFora();
    QRect RectCela(const QRect& parRect, int parFila, int parColumna) const;
    int ItemA(const QPoint& parPunt, QDate* parDia = nullptr) const;
    // Moves or resizes the selected item by days; false when refused or not written.
    bool Canvia(int parItem, const QDateTime& parInici, const QDateTime& parFi, bool parMida);

    tKDGraellaMes fGraella{QDate::currentDate()};
    QList<tKDPlannerItem> fItems;
    QList<int> fSlot;    // slot of each item in the rows it crosses
    QList<int> fSlots;   // slots of each week row
    QList<int> fDesplacament = QList<int>(tKDGraellaMes::Files, 0);  // first slot shown per row
    QDate fData = QDate::currentDate();
    int fSeleccionat = -1;
    static constexpr int kAmpleSetmana = 30;
    static constexpr int kAltCapcalera = 22;
    static constexpr int kAltItem = 16;
    enum class Arrossegament { Cap, Moure, Mida } fArrossegament = Arrossegament::Cap;
    QDate fDiaInici;
    QBasicTimer fTimer;
    bool fFase = false;
    int fUltimTestFlash = 0;
};
