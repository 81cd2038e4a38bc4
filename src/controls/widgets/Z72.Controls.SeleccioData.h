#pragma once
#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>

class QLabel;
class QToolButton;
class tZ72Bevel;
class tZ72Boto2Lin;
class tZ72Button;
class tZ72Calendari;
class tZ72Edit;
class tZ72Label;
class tZ72SpeedButton;

// The pop-up that lets the user pick a date for a date edit: one month under a title bar, or
// the whole year as twelve small calendars, with a today shortcut and accept and cancel
// buttons. One window serves every date edit of the run. Each time it opens for an edit it
// starts afresh from that edit: its text, then whatever the edit's owner sets from the edit's
// OnMostraCalendari (forced start date, range limits, blocked dates, year view).
class TZ72FinestraCalendari : public QWidget {
    Q_OBJECT
public:
    // Opens the shared window for a date edit (nothing for any other control).
    static void MostraCalendariPerEdit(QWidget* edit);
    // The shared window, none before the first opening (or after its parent window closed).
    static TZ72FinestraCalendari* FinestraActual();

    explicit TZ72FinestraCalendari(tZ72Edit* editor);
    ~TZ72FinestraCalendari() override;

    bool Mostrar12Mesos() const { return fMostrar12Mesos; }
    void SetMostrar12Mesos(bool valor);
    QDate Data() const { return fData; }
    void SetData(const QDate& valor);
    // Limits of the choice; they apply only when both are set (a null date is no limit).
    QDate DataMin() const { return fDataMin; }
    void SetDataMin(const QDate& valor);
    QDate DataMax() const { return fDataMax; }
    void SetDataMax(const QDate& valor);

    // The edit the window works for.
    QPointer<tZ72Edit> EditorOrigen;
    // The year view's calendars, created the first time it shows.
    std::array<tZ72Calendari*, 12> Calendaris{};
    // Dates that cannot be chosen, as "yyyymmdd" texts.
    QStringList DatesBloquejades;
    // Start from this date instead of the edit's (null: none).
    QDate DataForzada;

    // Controls.
    tZ72Bevel* BevelCalendari = nullptr;
    tZ72Boto2Lin* BotoCALENDARI = nullptr;
    QWidget* Avui = nullptr;
    tZ72SpeedButton* BotoESC = nullptr;
    tZ72Label* LAvui = nullptr;
    tZ72Label* LDataAvui = nullptr;
    tZ72Calendari* Calendari = nullptr;
    tZ72Button* BotoINT = nullptr;
    QLabel* PanellTitol = nullptr;
    QToolButton* PeriodeBaixa = nullptr;
    QToolButton* PeriodePuja = nullptr;

    // Handlers of the buttons and shortcuts.
    void BotoINTClick();
    void BotoESCClick();
    void LAvuiClick();
    void PeriodeBaixaClick();
    void PeriodePujaClick();
    void BotoCALENDARIClick();
    // The window's keys, seen before the focused calendar handles them; true when consumed.
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void obrePerEdit(tZ72Edit* edit);
    void reiniciaRestriccions();
    void dataInicial();
    void aplicaLimitsiBloquejades();
    void aplicaBloquejades(tZ72Calendari* c);
    void recalculaDatesValides();
    void disposa();
    void colocaControls();
    void creaCalendarisAny();
    void calendariEnter(tZ72Calendari* sender);
    bool dataPermesa(const QDate& d) const;
    bool dataBloquejada(const QDate& d) const;

    bool fMostrar12Mesos = false;
    QDate fData;
    QDate fDataMin;
    QDate fDataMax;
};
