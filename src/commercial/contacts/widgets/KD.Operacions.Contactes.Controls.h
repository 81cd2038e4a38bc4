#pragma once
// The agenda's planners: a day planner whose positions are days or users, with a side bar of
// slots and the working hours of each position, and a month view with the items across days.
// Items carry the task in their text (KD.Operacions.Contactes.Items.h); moves, resizes and
// deletes go back to the database through the write-back, and the view changes only when the
// write succeeded.
#include "KD.Operacions.Contactes.ExportaMes.h"
#include "KD.Operacions.Contactes.Items.h"

#include <QImage>
#include <QList>
#include <QWidget>

class QPainter;

// Pictures of the planners by "idx:" index: the alarm mark, the done and cancelled templates, then
// the done and cancelled marks recoloured for each task kind. parNumImatgesInici: the form pictures.
QList<QImage> ImatgesPlannersCRM(int& parNumImatgesInici);
// A colour stored red in the low byte as a toolkit colour.
QColor ColorCRM(TColor parColor);
// The item's HTML drawn in a rectangle, with its pictures.
void DibuixaItemCRM(QPainter& parPainter, const QRect& parRect, const tKDPlannerItem& parItem,
                    const QList<QImage>& parImatges, bool parSeleccionat);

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
    void FixaItems(const QList<tKDPlannerItem>& parItems);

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

    // Draws the planner on a printer's page (no selection, no hint).
    void PrintTo(QPainter& parPainter, const QRect& parRect);
    // The status of the selected item ("P", "V", "A", "R" or the toggle "VP").
    bool CanviaStatusItemAgenda(const QString& parStatus);

    tKDEscripturaPlanner* Escriptura = nullptr;
    tKDContextItems Context;
    QList<QImage> Imatges;
    // Ctrl-drag: copies the item's task and answers the copy's number (false: nothing copied).
    std::function<bool(const tKDPlannerItem& parItem, const QString& parUsuari, QString& parNumeroDesti)> OnCopia;
    // After a write, a copy or a delete that succeeded.
    std::function<void()> OnCanvi;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* parEvent) override;
    void mousePressEvent(QMouseEvent* parEvent) override;
    void mouseMoveEvent(QMouseEvent* parEvent) override;
    void mouseReleaseEvent(QMouseEvent* parEvent) override;
    void keyPressEvent(QKeyEvent* parEvent) override;

private:
    void Dibuixa(QPainter& p, const QRect& parRect, bool parImpressio);
    int AmplePosicio(int parAmple) const;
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
    int fInterval = 30;
    int fAltFranja = 18;
    static constexpr int kAmpleBarra = 48;
    static constexpr int kAltCapcalera = 22;
    QList<tKDPlannerItem> fItems;
    int fSeleccionat = -1;
    // Drag state.
    enum class Arrossegament { Cap, Moure, Mida } fArrossegament = Arrossegament::Cap;
    QPoint fPuntInici;
    int fMinutsOffset = 0;
    bool fCopia = false;
    int fPosicioNova = -1;
    QDateTime fIniciNou, fFiNou;
};

// The month view of the user's tasks.
class tZ72DBPlannerMonthView : public QWidget {
    Q_OBJECT
public:
    explicit tZ72DBPlannerMonthView(QWidget* aOwner = nullptr);

    void SetDate(const QDate& parData);
    QDate Date() const { return fGraella.Mes; }
    const tKDGraellaMes& Graella() const { return fGraella; }
    void FixaItems(const QList<tKDPlannerItem>& parItems);
    const QList<tKDPlannerItem>& Items() const { return fItems; }
    int ItemSeleccionat() const { return fSeleccionat; }
    void SeleccionaItem(int parIndex);
    int DiesLaborables = 5;

    // The centre of a day cell, and the rectangle of an item's bar on a day (empty when not shown).
    QPoint PuntDia(const QDate& parDia) const;
    QRect RectItem(int parIndex, const QDate& parDia) const;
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

    QSize sizeHint() const override { return {780, 560}; }

protected:
    void paintEvent(QPaintEvent* parEvent) override;
    void mousePressEvent(QMouseEvent* parEvent) override;
    void mouseMoveEvent(QMouseEvent* parEvent) override;
    void mouseReleaseEvent(QMouseEvent* parEvent) override;
    void keyPressEvent(QKeyEvent* parEvent) override;

private:
    void Dibuixa(QPainter& p, const QRect& parRect, bool parImpressio);
    void Distribueix();
    QRect RectCela(const QRect& parRect, int parFila, int parColumna) const;
    QDate DiaA(const QPoint& parPunt) const;
    int ItemA(const QPoint& parPunt, QDate* parDia = nullptr) const;
    // Moves or resizes the selected item by days; false when refused or not written.
    bool Canvia(int parItem, const QDateTime& parInici, const QDateTime& parFi, bool parMida);

    tKDGraellaMes fGraella{QDate::currentDate()};
    QList<tKDPlannerItem> fItems;
    QList<int> fSlot;    // slot of each item in the rows it crosses
    QList<int> fSlots;   // slots of each week row
    int fSeleccionat = -1;
    static constexpr int kAmpleSetmana = 30;
    static constexpr int kAltCapcalera = 22;
    static constexpr int kAltItem = 16;
    enum class Arrossegament { Cap, Moure, Mida } fArrossegament = Arrossegament::Cap;
    QDate fDiaInici;
};
