#pragma once
// The planner pages of the contacts window: day, week, month and other users, each with its
// date navigation, beside one side calendar that marks the days with open tasks and keeps the
// dates within the company's fiscal window; the month page exports the shown month to a
// spreadsheet. After each read the users' change counters are noted for the window's poll.
#include "KD.Operacions.Contactes.Controls.h"
#include "KD.Operacions.Contactes.Finestra_B.h"

#include <QListWidget>
#include <QObject>
#include <functional>
#include <memory>

class QCalendarWidget;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class QTabWidget;
class tKDCRMF_B;

// A wait list of the agenda (unassigned or pending tasks): one row per task, in the kind's colour.
class tKDLlistaEsperaCRM : public QListWidget {
    Q_OBJECT
public:
    explicit tKDLlistaEsperaCRM(QWidget* aOwner = nullptr);
    QList<tKDPlannerItem> Entrades;
    // Shows Entrades again, keeping the selected task when it is still there.
    void Mostra();
    // The index in Entrades of the selected row; -1 without one.
    int Seleccionat() const;
    // The row of a task, -1 when not listed.
    int FilaDe(const QString& parNumero) const;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& parFiles) const override;
};

// The legend of task kinds under the planners: one coloured entry per kind shown, dragged onto
// the planners to begin a task of that kind.
class tKDLlegendaCRM : public QWidget {
    Q_OBJECT
public:
    explicit tKDLlegendaCRM(QWidget* aOwner = nullptr);
    // Lays the entries out for the definable kinds in use (their digits and captions) and the
    // hidden kinds; the whole legend hides when every kind is hidden.
    void Disposa(const QString& parDefinibles, const QStringList& parNoms, const QString& parFiltre);
    // The entry of a kind (group panel), for scripted users.
    QWidget* Entrada(tCRMtareas parTipus) const;
    bool TotesFiltrades() const { return fTotesFiltrades; }

protected:
    void resizeEvent(QResizeEvent* parEvent) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Recol();
    QList<QWidget*> fGrups;
    QString fDefinibles;
    QStringList fNoms;
    QString fFiltre;
    bool fTotesFiltrades = false;
    QPoint fPuntPremut;
};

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
    QDate DataDinsLimits(const QDate& parData) const;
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
    // The week page's first day one day earlier or later; false when it stays (a first day past
    // the calendar's limits).
    bool DesplacaIniciSetmana(int parDies);
    // The other-users page's active user (a column user): the calendar's marks and the two lists
    // become his; false when he is not shown or already active.
    bool FixaUsuariActiuAltres(const QString& parUsuari);
    // The arrows over a planner's scroll area for items hidden above or below the rows shown
    // (hidden until the window shows them); null for a planner without scroll area.
    QLabel* IndicadorItemsOcults(const tZ72DBPlanner* parPlanner, bool parAmunt) const;

    // Users of the company (codes and names, by code) and the company's year; read by CarregaUsuaris.
    QStringList LlistaTotsUsuarisL;
    QStringList LlistaTotsUsuarisNom;
    int Exercici = 0;
    void CarregaUsuaris();
    // The calendar's first and last day: 1 January of the earliest task year (never later than the
    // year before the company's) to 31 December of the year after it.
    QDate DataMinima() const { return fMinima; }
    QDate DataMaxima() const { return fMaxima; }

    // The wait lists beside the calendar, the status pop-up they share and the pending list's title.
    tKDLlegendaCRM* TipusTarea = nullptr;
    tKDLlistaEsperaCRM* SinAsignar = nullptr;
    tKDLlistaEsperaCRM* Pendientes = nullptr;
    QLabel* PanelPendientesTitulo = nullptr;
    QMenu* PopupStatus = nullptr;
    void SinAsignar_Carrega();
    void Pendientes_Carrega();
    // The status of the selected entry; a refused write shows 37119 and changes nothing.
    bool PosaItemStatus(tKDLlistaEsperaCRM* parLlista, const QString& parStatus);
    // Deletes the selected entry's task after confirmation; a refused delete shows 37148 and
    // keeps the entry. False when nothing was deleted.
    bool EsborraEntrada(tKDLlistaEsperaCRM* parLlista);
    // Whether the user may drag a list's entries and change their status (the window's rights);
    // none set: allowed.
    std::function<bool(tKDLlistaEsperaCRM* parLlista)> OnDretLlista;
    // A list's drags, status pop-up entries and colour by that right: the unassigned list offers
    // only the pending statuses, the pending list all four.
    void PosaDretsLlista(tKDLlistaEsperaCRM* parLlista);
    // Opens a task on the maintenance page (number, user).
    std::function<void(const QString& parNumero, const QString& parUsuari)> OnObreTasca;
    // The user whose lists are shown: on the other-users page the active user, else the own.
    QString UsuariLlistes() const;
    QString UsuariActiuAltres;
    // The day planners' row height chosen by the user (0: fitted to the working hours), and the
    // days the weekly page is shifted from Monday.
    int EscalaAgenda = 0;
    int DesplacamentSetmana = 0;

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
    // Colours each column of a day planner by the user's right to change its tasks (the planner's
    // context holds the rights): a column the user only reads is lighter.
    static void PintaPosicionsUsuaris(tZ72DBPlanner* parPlanner);

    // The calendar's marks of the month shown.
    QList<tKDMarcaCRM> Marques;
    void CarregaMarquesMes();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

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
    QString fDefinibles;
    QStringList fNomsDefinibles;
    bool fMovent = false;
    QList<QLabel*> fEtiquetes;
    // The page and first day the planner was last scrolled to the morning for.
    QString fVistaDesplacada;
    struct tIndicadorsOcults {
        const tZ72DBPlanner* Planner;
        QLabel* Amunt;
        QLabel* Avall;
    };
    QList<tIndicadorsOcults> fIndicadors;
};
