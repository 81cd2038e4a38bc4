#pragma once
// The planner pages of the contacts window: day, week, month and other users, each with its
// date navigation, beside one side calendar that marks the days with open tasks and keeps the
// dates within the company's fiscal window; the month page exports the shown month to a
// spreadsheet. After each read the users' change counters are noted for the window's poll.
#include "KD.Operacions.Contactes.Controls.h"
#include "KD.Operacions.Contactes.Finestra_B.h"

#include <QObject>
#include <memory>

class QCalendarWidget;
class QLabel;
class QPushButton;
class QTabWidget;
class tKDCRMF_B;

class tKDPaginesAgenda : public QObject {
    Q_OBJECT
public:
    tKDPaginesAgenda(QTabWidget* parPagines, tKDCRMF_B& parStore);
    ~tKDPaginesAgenda() override;

    tZ72DBPlanner* PlannerDia = nullptr;
    tZ72DBPlanner* PlannerSetmana = nullptr;
    tZ72DBPlanner* PlannerAltresUsuaris = nullptr;
    tZ72DBPlannerMonthView* DBPlannerMensual = nullptr;
    QPushButton* BotoExportar = nullptr;
    // The side calendar (moved to the planner page shown) and the task-filter indicator.
    QWidget* PanelCalendari = nullptr;
    QCalendarWidget* Calendari = nullptr;
    QLabel* PanellFiltratTasques = nullptr;

    QDate Data() const { return fData; }
    // Shows a date, kept within the fiscal window and the calendar's limits.
    void FixaData(const QDate& parData);
    // Reads the shown page's tasks again.
    void Recarrega();
    // The month to a spreadsheet, asking for the file name.
    void Exporta();
    // The users of the other-users page: the stored choice, else every user.
    QStringList UsuarisVisibles() const;
    // Whether the page shown is one of the planners.
    bool EsPaginaPlanner() const;
    bool EsPaginaAltresUsuaris() const;
    // Moves the shown date by days, weeks or months; nothing past the calendar's limits.
    void Mou(int parSentit);

    // Users of the company (codes and names, by code) and the company's year; read by CarregaUsuaris.
    QStringList LlistaTotsUsuarisL;
    QStringList LlistaTotsUsuarisNom;
    int Exercici = 0;
    void CarregaUsuaris();
    // The calendar's first and last day: 1 January of the earliest task year (never later than the
    // year before the company's) to 31 December of the year after it.
    QDate DataMinima() const { return fMinima; }
    QDate DataMaxima() const { return fMaxima; }

    // Kinds hidden from every planner; the indicator shows while some are.
    QString FiltreTasques() const { return fFiltreTasques; }
    // True when the filter changed (the same letters in another order change nothing).
    bool SetFiltreTasques(const QString& parFiltre);

    // Counters seen at the last read: the own agenda, and each shown user's on the other-users page.
    QString IDUsuari;
    QStringList LlistaActiusUsuarisL;
    QStringList LlistaActiusUsuarisID;
    // Whether a shown agenda moved since it was read (the counters are read now).
    tKDCanviAgendaCRM ComprovaCanvis() const;

    // The calendar's marks of the month shown.
    QList<tKDMarcaCRM> Marques;
    void CarregaMarquesMes();

private:
    QWidget* Pagina(const QString& parNom, const QString& parTitol, QWidget* parPlanner, bool parScroll);
    void PintaMarquesCalendari();
    void AjustaEscalaAgenda(tZ72DBPlanner* parPlanner, const QList<tKDHorariDiaCRM>& parHoraris);
    void AnotaContadors();
    tKDContextItems Context(bool parAltresUsuaris) const;
    QList<tKDPlannerItem> Items(tCRMTipusPlanner parTipus, const QDate& parData, const QStringList& parUsuaris,
                                const tKDContextItems& parContext);

    QTabWidget* fPagines;
    tKDCRMF_B& fStore;
    std::unique_ptr<tKDEscripturaPlanner> fEscriptura;
    QList<QImage> fImatges;
    int fNumImatgesInici = 0;
    QDate fData;
    QDate fMinima;
    QDate fMaxima;
    QString fFiltreTasques;
    bool fMovent = false;
    QList<QLabel*> fEtiquetes;
};
