#pragma once
// The contacts window of Procesos > Contactos: the agenda's maintenance page (one task at a time,
// the user's own, another user's with its right), its checks and the end proposed from a start,
// the repetition of the task shown, and the day, week, month and other-users planners beside the
// side calendar. While a planner page is shown the window polls the shown users' change counters
// and reloads through a posted message when another workstation wrote.
#include "KD.Mestres.Formulari.h"
#include "KD.Operacions.Contactes.Finestra_B.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Finestres.MantenimentR.h"
#include "Z72.Finestres.MantenimentR_B.h"

#include <QTimer>
#include <optional>

struct tKDPlannerItem;
class tKDInteraccioAgenda;
class tKDPaginesAgenda;
class tZ72DBPlanner;
class QMimeData;
class tZ72ComboBox;
class tZ72Memo;
class tZ72Edit;
class TKDCRMFR;
class QLabel;
class QLineEdit;
class TZ72DetallCorrespondencia;
struct tKDDretsAgendaCRM;

// Messages the window posts itself: reload the planners (WParam 1 when the own agenda moved), and
// reload the page shown (the correspondence sender's notice).
inline constexpr int WM_RellegirDadesCRM = 1127;
inline constexpr int WM_RefrescaPestanyaActualCRM = 1775;
inline constexpr int IntervalContadorsCRM = 30000;

// The record half: KDCRM seen through the logged-in user's tasks; numbering from MAX + 1; after
// each write the counter of the users involved and the alarm schedule follow.
class tKDCRTMF_B : public TZ72MANTRF_B {
    Q_OBJECT
public:
    explicit tKDCRTMF_B(QObject* aOwner = nullptr);
    ~tKDCRTMF_B() override;

    tKDCRMF_B& Agenda() const { return *fAgenda; }

    void ObraTaules() override;
    void TancaTaules() override;
    bool AcceptaAltesAmbCodiEnBlanc() const override { return true; }
    bool Moure(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj) override;
    bool Alta(const tZ72LlistaObjectes& parLlistaObj, bool parPerReferencia, QString& parCampError,
              tZ72BDError& parTipusError) override;
    bool Grava(const tZ72LlistaObjectes& parLlistaObj, tZ72BDError& parTipusError, QString& parCampError) override;
    bool Esborra() override;

    // The user of the task shown (empty without one).
    QString UsuariActual() const;
    // Whether the logged-in user may change the task shown.
    bool PotModificarActual() const;
    // The table back on the logged-in user's own tasks when another filter was left on it.
    void TornaAlFiltrePropi();

protected:
    QString FiltrePerDefecte() const override;

private:
    // Back on the user's own tasks after a task of another user was reached by its number.
    bool TornaAlsPropis(tZ72MantenimentMoviment parMoviment, const tZ72LlistaObjectes& parLlistaObj);
    void DespresEscriptura(const QString& parNumero, const QString& parUsuari, const QString& parUsuariAnterior);

    tKDCRMF_B* fAgenda = nullptr;
    bool fTotsElsUsuaris = false;
};

class TKDCRMF : public TZ72MANTRF {
    Q_OBJECT
public:
    TKDCRMF(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions);

    // Opens the window (or brings the open one forward) on a task of a user: nothing without
    // access to the agenda; another user's task only with the right to see it.
    static void KDMostraContacteCRM(int parNumero, const QString& parUsuario);

    tKDCRTMF_B* Dades() const;
    tZ72ComboBox* ComboTarea = nullptr;
    tZ72ComboBox* ComboStatus = nullptr;
    tZ72ComboBox* ComboDestinatario = nullptr;
    tZ72Memo* Detalle = nullptr;
    // A correspondence task (kind O, written by the correspondence window) shows its kind, its
    // end time and the sending itself in place of the kind combo, the end time and the detail.
    tZ72ComboBox* TareaCorrespondencia = nullptr;
    QLineEdit* HoraFCorrespondencia = nullptr;
    QWidget* PanelDetalleCorrespondencia = nullptr;
    TZ72DetallCorrespondencia* FrameDetalleCorrespondenciaMant = nullptr;
    // The day, week, other-users and month planners.
    tKDPaginesAgenda* Pagines = nullptr;
    // Drops on the month view and the unassigned list, the planners' pop-up, keys and splitters.
    tKDInteraccioAgenda* Interaccio = nullptr;

    void PreparaModificacions(tModificacionsAFerAControls& parModificacions) override;
    void AplicaModificacions(const tModificacionsAFerAControls& parModificacions) override;
    void ObraTaules() override;
    void CarregaLlistaObjectes() override;
    // The command buttons (KD.Operacions.Contactes.Botons.cpp): on the maintenance page mark done,
    // whole day, repeat or resend a correspondence, print the task sheet; on the planner pages the
    // detail panel, the next item, done, the alarm, the planning report, and the date steps.
    void Boto2LinAClick() override;
    void Boto2LinBClick();
    void Boto2LinCClick();
    void Boto2LinDClick();
    void BotoF4Click() override;
    void BotoINSClick() override;
    void BotoANTERIORClick() override;
    void BotoSeguentClick() override;
    void BotoINIClick() override;
    void BotoFINClick() override;
    void BotoINTClick() override;
    // What the two-line buttons may do with the task in focus (the record shown, or the item or
    // wait-list entry selected on a planner page).
    bool EsTascaCorrespondencia() const;
    bool PotMarcarRealitzada() const;
    bool PotPosarTotElDia() const;
    bool HiHaItemSeleccionat() const;
    bool PotCanviarAvis() const;
    // The rights of the planner pages: inserting (parAmbAlta) or deleting and changing, on the
    // other-users page for the column user shown.
    bool DretAgenda(bool parAmbAlta) const;
    // A wait list's drags, status pop-up and colour by that right (the unassigned list counts
    // the right to add tasks to other users).
    void PosaDretsLlista(bool parSenseAssignar);
    // Whose task the maintenance page shows, beside the title when it is another user's.
    void MostraUsuariTasca();
    QLabel* LabelUsuari = nullptr;
    QLabel* LabelNomUsuari = nullptr;
    void TornaAlCodi() override;
    void NotificacioLecturaRegistre() override;
    void PosaTotEnBlanc() override;
    // The day planner of the page shown (day, week or other users); null on the other pages.
    tZ72DBPlanner* DBPlanner() const;
    // A click on a planner's header section (0 the corner, 1 on the positions, then the strip
    // after the last one). On the week page the corner and the strip move its first day one day
    // back and on, a day opens it on the day page; on the other-users page they step to the
    // previous and next user, a column makes its user the active one. Nothing on the day page.
    void ClicCapcaleraAgenda(tZ72DBPlanner* parPlanner, int parSeccio);
    // Shows or hides a planner's arrow for items hidden above (parAmunt) or below the rows shown.
    void MostraIndicadorItemsOcults(tZ72DBPlanner* parPlanner, bool parAmunt, bool parVisible);
    // The read-only detail of the task in focus under the planners, shown and hidden by the first
    // two-line button.
    TKDCRMFR* PanelDetalle = nullptr;
    // After the selection moved on a planner page (a click, a key, a wait list): on the
    // other-users page the selected item's user becomes the active one; the detail panel, while
    // shown, follows the task in focus; the bar is set again.
    void MostraSeleccioADetall();
    // On the other-users page: the configuration of users shown and kinds hidden.
    void BotoConfigClick() override;
    // On the planner pages: deletes the selected wait-list entry's task.
    void BotoSUPClick() override;
    // A task of a kind begun at a moment (for a user, empty: the logged-in one) on the
    // maintenance page, as a legend kind dropped on a planner begins it: the task is created
    // numbered, the page shows it to be completed. Mail leaves its end blank.
    bool CreaTascaDesDeLlegenda(tCRMtareas parTipus, const QDateTime& parInici, const QString& parUsuari);
    // Shows task parNumero; false (and a message) when it is not there or not the user's to see.
    bool MostraTasca(const QString& parNumero);
    // Shows a task of a user on the maintenance page, remembering the planner page to go back to.
    bool Manteniment_MostraPestanya(const QString& parNumero, const QString& parUsuario);
    // The checks of the maintenance page; with parMostrarMissatgeiEnfocar the first failing rule's
    // message is shown and its field focused.
    bool Manteniment_ValidaRegistre(bool parMostrarMissatgeiEnfocar);
    bool ComprovaRegistre() override;
    // The maintenance page's task-kind combo: its letters and the positions of the optional kinds.
    const tKDComboTasquesCRM& ComboTasques() const { return fComboTasques; }

    // The change poll (every 30 s on planner pages): posts WM_RellegirDadesCRM when a shown
    // agenda moved since it was read.
    QTimer* IDTimer = nullptr;
    void ID_OnTimer();
    // Reloads the planners; with parPropi the alarms are recomputed too.
    void RellegirDades(bool parPropi);
    // Planner page to go back to after the maintenance page: 0 none, 1 day, 2 week, 3 month, 4 others.
    int Manteniment_BotoINTHadeTornarAPlanneralaPestanya = 0;
    QString Manteniment_Usuari;

    // Planner pages: "N" and "A" go to the unassigned and pending lists, Enter opens the entry
    // selected in the pending list, else in the unassigned one.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) override;
    // Enter on a blank number starts a new task only with full right on the agenda.
    bool CodiKeyDown(int parKey) override;
    // Leaving the kind of a new task: a blank addressee kind becomes the customer, else the focus
    // goes on to the addressee's number (or the subject when the kind has no addressee).
    void TareaExit();
    // Leaving an addressee's number with the subject blank: the subject becomes the kind's prefix
    // and the addressee's name.
    void NumDestinatariExit(tZ72Edit* parCamp);
    // The user changed the working date: the pending list is of the days before the new one.
    void CanviDataProgramaCRM();
    bool PageControlChanging(int parNovaPagina) override;
    void PageControlChange() override;
    bool FormCloseQuery() override;
    void TancaTaules() override;

protected:
    void FormCreate() override;
    void CarregaIdioma() override;
    void ColocaControls() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    tZ72Edit* Camp(const char* parNom) const;
    // The new task being entered is removed by its number (leaving its page or the window).
    void EsborraTascaProvisional();
    // The end proposed when a start time is left on a new task.
    void HoraIValida();
    // Drops on the day, week and other-users planners: legend kinds and wait-list entries.
    bool AcceptaDeixarPlanner(tZ72DBPlanner* parPlanner, const QMimeData* parDades, const QPoint& parPunt) const;
    void DeixaAlPlanner(tZ72DBPlanner* parPlanner, const QMimeData* parDades, const QPoint& parPunt);
    // A page of the planners; 0 for a record page.
    int NumeroPagina(QWidget* parPagina) const;

    tKDDretsAgendaCRM DretsAgenda() const;
    // The addressee kind of the maintenance page's task: the record's while shown, else the combo's.
    QString TipusDestinatariManteniment() const;
    // The bar's settings and signals of the command buttons.
    void PreparaBotonsAgenda(tModificacionsAFerAControls& parModificacions);
    void ConnectaBotonsAgenda();
    void MarcaRealitzadaManteniment();
    void TotElDiaManteniment();
    void ReenviaCorrespondencia();
    void RepeteixTasca();
    void MostraOcultaDetall();
    // The task in focus on a planner page: the planner's selected item, else the selected entry
    // of the pending list, else of the unassigned list; null without one.
    const tKDPlannerItem* TascaEnFocus() const;
    // The detail panel shows the task in focus (read again only when another task is in focus).
    void MostraDetallTasca();
    std::optional<QString> fClauDetall;
    void SeguentItem(bool parEnrere);
    void MouCalendari(int parSentit);
    bool TornaAlPlanner();
    // The task sheet of the record shown, through its dialog or printed at once.
    void ImprimeixFitxa(bool parDirecte);
    // Delete on the maintenance page: the framework's, then the change counter; on a planner
    // page the selected planner item through its own delete (false when none is selected).
    void EsborraRegistreManteniment();
    bool EsborraItemSeleccionat();

    tKDCampsFormulari fCamps;
    tKDComboTasquesCRM fComboTasques;
    // The page shown last (the control already shows the new one while a change is asked).
    QWidget* fPaginaMostrada = nullptr;
};

extern TKDCRMF* KDCRMF;
// Opens the contacts window, or brings the open one forward.
void MostraContactesCRM();
