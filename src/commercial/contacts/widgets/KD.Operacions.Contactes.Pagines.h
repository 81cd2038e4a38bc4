#pragma once
// The planner pages of the contacts window: day, week, other users and month, each with its
// date navigation; the month page exports the shown month to a spreadsheet.
#include "KD.Operacions.Contactes.Controls.h"

#include <QObject>
#include <memory>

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

    QDate Data() const { return fData; }
    void FixaData(const QDate& parData);
    // Reads the shown page's tasks again.
    void Recarrega();
    // The month to a spreadsheet, asking for the file name.
    void Exporta();
    // The users of the other-users page: the stored choice, else every user (the own first).
    QStringList UsuarisVisibles() const;

private:
    QWidget* Pagina(const QString& parNom, const QString& parTitol, QWidget* parPlanner, bool parScroll);
    void Mou(int parSentit);
    tKDContextItems Context(bool parAltresUsuaris) const;
    QList<tKDPlannerItem> Items(tCRMTipusPlanner parTipus, const QDate& parData, const QStringList& parUsuaris,
                                const tKDContextItems& parContext);

    QTabWidget* fPagines;
    tKDCRMF_B& fStore;
    std::unique_ptr<tKDEscripturaPlanner> fEscriptura;
    QList<QImage> fImatges;
    int fNumImatgesInici = 0;
    QDate fData;
    QList<QLabel*> fEtiquetes;
};
