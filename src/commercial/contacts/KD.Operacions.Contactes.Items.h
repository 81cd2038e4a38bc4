#pragma once
// A task as a planner item: the item's text carries the visible subject and detail (HTML, escaped)
// and a hidden block of HTML comments with the record values the planners act on, so that a
// move, a status change or a drop never re-reads the task. Also the colours and movability of an
// item, and the write-back of a moved, resized or deleted item through the task store.
#include "KD.Operacions.Contactes.Comu.h"
#include "Z72.Util.System.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class tKDCRMF_B;
class tZ72DadesDeThread;

// One item of a planner or a wait list.
struct tKDPlannerItem {
    QString DBKey;  // the task number as text
    QDateTime ItemRealStartTime;
    QDateTime ItemRealEndTime;
    QStringList Text;  // rendered as HTML; hidden lines are comments
    QString CaptionText;
    bool FixedPos = false;
    bool FixedSize = false;
    int Tag = 0;  // -1 for correspondence
    TColor Color = 0;
    TColor ColorTo = 0;
    TColor SelectColor = 0;
    TColor SelectColorTo = 0;
    TColor TrackColor = 0;
    TColor TrackSelectColor = 0;
    bool Flashing = false;
};

// The values of a task that an item carries.
struct tKDValorsTasca {
    QString Numero;
    QDate FechaI;
    QString HoraI;
    QDate FechaF;
    QString HoraF;
    QString Usuario;
    QString Tarea;
    QString TipoDestinatario;
    QString Destinatario;
    QString Status;
    QString Asunto;
    QString Detalle;
};

// What the encoder needs of the window: pictures, rights and the tab the item is shown on.
struct tKDContextItems {
    int NumImatgesInici = 3;
    bool DretTotalAgenda = true;
    bool DretTotalAltresUsuaris = true;
    bool PestanyaAltresUsuaris = false;
    bool LlistaPendents = false;  // items of the pending list carry "dd/MM " in front
    QString UsuariActual;
    QDateTime Ara;  // the present moment for the flashing rule; null: now
};

// Record of the planner result set to item (also sets key and real start and end).
void DBCampsAItem(const tKDContextItems& parContext, const QVariantMap& parFila, tKDPlannerItem& parItem);
// The same encoding from values (the item's real start and end stay as they are).
void ActualitzaAItem(const tKDContextItems& parContext, const tKDValorsTasca& parValors, tKDPlannerItem& parItem);
// The values of a planner row (the addressee number from the column its kind chooses).
tKDValorsTasca ValorsDeFila(const QVariantMap& parFila);

// Readers of the hidden block: empty text (or a null date) when the field is not there.
QDate ObteFechaInicial_DeItem(const tKDPlannerItem& parItem);
QString ObteUsuario_DeItem(const tKDPlannerItem& parItem);
QString ObteTarea_DeItem(const tKDPlannerItem& parItem);
QString ObteTipoDestinatario_DeItem(const tKDPlannerItem& parItem);
QString ObteDestinatario_DeItem(const tKDPlannerItem& parItem);
QString ObteStatus_DeItem(const tKDPlannerItem& parItem);
QString ObteAsunto_DeItem(const tKDPlannerItem& parItem);
// The detail as typed; empty for correspondence (which has no detail line).
QString ObteDetalle_DeItem(const tKDPlannerItem& parItem);
// All the values an item carries, with its key.
tKDValorsTasca ValorsDeItem(const tKDPlannerItem& parItem);

// The HTML a planner draws for the item (hidden comments are not drawn).
QString HtmlItem(const tKDPlannerItem& parItem);
// Picture index of a status and kind; -1 for none.
int ImatgeStatusCRM(const QString& parStatus, const QString& parTarea, int parNumImatgesInici);
// Colours and flashing of an item of kind index parTipus and status parStatus.
void PosaColorsItem(const tKDContextItems& parContext, int parTipus, const QString& parStatus, tKDPlannerItem& parItem);
// Flashing rule: movable, starting today and already started.
bool ItemHaDeParpellejar(const tKDPlannerItem& parItem, const QDateTime& parAra);
// The "HHMM" text of a moment.
QString HoraCRM(const QDateTime& parMoment);
// Whether an item fills whole days, from 00:00 to 23:59 or to 00:00 of a later day (the day
// planners show it in their header); parPrimer and parDarrer get the first and last day it fills.
bool EsItemTotElDiaCRM(const tKDPlannerItem& parItem, QDate* parPrimer = nullptr, QDate* parDarrer = nullptr);

// Language texts of the write-back messages.
inline constexpr int TextTitolAgendaCRM = 37000;
inline constexpr int TextErrorGravarTascaCRM = 37119;
inline constexpr int TextErrorEsborrarTascaCRM = 37148;

// Writes the changes of the planners back to KDCRM through the task store. The item, the
// calendar marks and the counters change only after the store's write succeeded; a failed
// write leaves the item as it was and reports its message text.
class tKDEscripturaPlanner {
public:
    tKDEscripturaPlanner(tKDCRMF_B& parStore, tZ72DadesDeThread& parThread);

    // The calendar's marks of one task (null moments and empty user: the task's marks go).
    std::function<void(const tKDValorsTasca& parValors, const QDateTime& parInici, const QDateTime& parFi)>
        OnCanviaMarca;
    // The window remembers the user's counter it has seen.
    std::function<void(const QString& parUsuari)> OnCarregaIDUsuari;
    // A failed write or delete: the message text id (37119 or 37148).
    std::function<void(int parText)> OnError;

    // Moves or resizes an item to parInici-parFi for parUsuari (empty: the item's user).
    // Mail and correspondence end where they start.
    bool EscriuItem(const tKDContextItems& parContext, tKDPlannerItem& parItem, const QDateTime& parInici,
                    const QDateTime& parFi, const QString& parUsuari = QString());
    // Deletes the item's task.
    bool EsborraItem(const tKDPlannerItem& parItem);
    // Changes the status of the item's task ("P", "V", "A", "R"; "VP" toggles pending and
    // pending with alarm). The item is re-encoded only when the store wrote it.
    bool CanviaStatus(const tKDContextItems& parContext, tKDPlannerItem& parItem, const QString& parStatus);

private:
    void Error(int parText);
    tKDCRMF_B& fStore;
    tZ72DadesDeThread& fThread;
    bool fActualitzant = false;
};

// The month planner's grid: six week rows from the Monday of the week of the month's first day.
struct tKDGraellaMes {
    explicit tKDGraellaMes(const QDate& parData);
    QDate Mes;         // first day of the month
    QDate PrimerDia;   // Monday of the first row
    static constexpr int Files = 6;
    QDate DiaCela(int parFila, int parColumna) const { return PrimerDia.addDays(parFila * 7 + parColumna); }
    // Row of a date of the grid; -1 outside it.
    int FilaDe(const QDate& parData) const;
    // The ISO week of the row's days (a row runs Monday to Sunday, one ISO week).
    int EtiquetaSetmana(int parFila) const;
    QDate UltimDiaMes() const { return Mes.addMonths(1).addDays(-1); }
    // A dragged item is taken when it ends after it starts, does not end before the month and
    // does not start after it.
    bool AcceptaMoviment(const QDateTime& parInici, const QDateTime& parFi) const;
    // A resize past the month keeps the month's first (last) day with the former time of day;
    // false when the end would come before the start.
    bool AjustaMida(const QDateTime& parIniciAnterior, const QDateTime& parFiAnterior, QDateTime& parInici,
                    QDateTime& parFi) const;
};
