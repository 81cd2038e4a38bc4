#include "KD.Operacions.Contactes.Pagines.h"

#include "KD.Operacions.Contactes_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

void Avisa(int parText)
{
    const QString reserva = parText == TextErrorEsborrarTascaCRM ? QStringLiteral("No se ha podido borrar la tarea.")
                                                                 : QStringLiteral("No se ha podido grabar la tarea.");
    MostraMissatge(TextIdiomaOReserva(parText, reserva), mtError, mbOK, 0,
                   TextIdiomaOReserva(TextTitolAgendaCRM, QStringLiteral("Agenda")), bdAceptar);
}

}  // namespace

tKDPaginesAgenda::tKDPaginesAgenda(QTabWidget* parPagines, tKDCRMF_B& parStore)
    : QObject(parPagines), fPagines(parPagines), fStore(parStore)
{
    fImatges = ImatgesPlannersCRM(fNumImatgesInici);
    fEscriptura = std::make_unique<tKDEscripturaPlanner>(fStore, fStore.Thread());
    fEscriptura->OnError = Avisa;
    fData = fStore.Thread().DataUsuari().date();
    if (!fData.isValid())
        fData = QDate::currentDate();
    auto prepara = [this](tZ72DBPlanner* p) {
        p->Escriptura = fEscriptura.get();
        p->Imatges = fImatges;
        p->FixaInterval(DonaIntervalCRM(fStore.Thread()));
        p->OnCopia = [this](const tKDPlannerItem& it, const QString& usuari, QString& numero) {
            return fStore.KDCRMDuplicaRegistreCRM(it.DBKey, usuari.isEmpty() ? ObteUsuario_DeItem(it) : usuari, numero);
        };
        p->OnCanvi = [this] { Recarrega(); };
        p->OnTimer = [p] { p->RefrescaParpelleigItems(); };
        p->UpdateTimer();
        return p;
    };
    PlannerDia = prepara(new tZ72DBPlanner);
    PlannerSetmana = prepara(new tZ72DBPlanner);
    PlannerSetmana->setObjectName(QStringLiteral("DBPlannerSemanal"));
    PlannerAltresUsuaris = prepara(new tZ72DBPlanner);
    PlannerAltresUsuaris->setObjectName(QStringLiteral("DBPlannerOtrosUsuarios"));
    DBPlannerMensual = new tZ72DBPlannerMonthView;
    DBPlannerMensual->Escriptura = fEscriptura.get();
    DBPlannerMensual->Imatges = fImatges;
    DBPlannerMensual->DiesLaborables = DonaDiesSetmanaCRM(fStore.Thread());
    DBPlannerMensual->OnCanvi = [this] { Recarrega(); };
    DBPlannerMensual->OnCanviData = [this](const QDate& d) { fData = d; };
    DBPlannerMensual->OnTimer = [this] { DBPlannerMensual->RefrescaParpelleigItems(); };
    DBPlannerMensual->UpdateTimer();
    Pagina(QStringLiteral("PaginaDia"), QString::fromUtf8("Día"), PlannerDia, true);
    Pagina(QStringLiteral("PaginaSemana"), QStringLiteral("Semana"), PlannerSetmana, true);
    Pagina(QStringLiteral("PaginaOtrosUsuarios"), QStringLiteral("Otros usuarios"), PlannerAltresUsuaris, true);
    QWidget* mes = Pagina(QStringLiteral("PaginaMes"), QStringLiteral("Mes"), DBPlannerMensual, false);
    BotoExportar = new QPushButton(QStringLiteral("Exportar"), mes);
    BotoExportar->setObjectName(QStringLiteral("BotoExportar"));
    BotoExportar->setToolTip(QStringLiteral("Exportar el mes a una hoja de cálculo"));
    if (auto* barra = mes->findChild<QHBoxLayout*>(QStringLiteral("Barra")))
        barra->addWidget(BotoExportar);
    connect(BotoExportar, &QPushButton::clicked, this, &tKDPaginesAgenda::Exporta);
    connect(fPagines, &QTabWidget::currentChanged, this, [this] { Recarrega(); });
}

tKDPaginesAgenda::~tKDPaginesAgenda() = default;

QWidget* tKDPaginesAgenda::Pagina(const QString& parNom, const QString& parTitol, QWidget* parPlanner, bool parScroll)
{
    auto* pagina = new QWidget;
    pagina->setObjectName(parNom);
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(4, 4, 4, 4);
    auto* barra = new QHBoxLayout;
    barra->setObjectName(QStringLiteral("Barra"));
    auto* anterior = new QPushButton(QStringLiteral("<"), pagina);
    anterior->setObjectName(QStringLiteral("BotoAnterior"));
    auto* seguent = new QPushButton(QStringLiteral(">"), pagina);
    seguent->setObjectName(QStringLiteral("BotoSiguiente"));
    auto* avui = new QPushButton(QStringLiteral("Hoy"), pagina);
    avui->setObjectName(QStringLiteral("BotoHoy"));
    auto* etiqueta = new QLabel(pagina);
    etiqueta->setObjectName(QStringLiteral("Fecha"));
    fEtiquetes << etiqueta;
    barra->addWidget(anterior);
    barra->addWidget(avui);
    barra->addWidget(seguent);
    barra->addWidget(etiqueta, 1);
    v->addLayout(barra);
    if (parScroll) {
        auto* s = new QScrollArea(pagina);
        s->setWidgetResizable(true);
        s->setWidget(parPlanner);
        // The titles follow the scrolled top: a scroll repaints the whole planner.
        connect(s->verticalScrollBar(), &QScrollBar::valueChanged, parPlanner, qOverload<>(&QWidget::update));
        v->addWidget(s, 1);
    } else {
        parPlanner->setParent(pagina);
        v->addWidget(parPlanner, 1);
    }
    connect(anterior, &QPushButton::clicked, this, [this] { Mou(-1); });
    connect(seguent, &QPushButton::clicked, this, [this] { Mou(1); });
    connect(avui, &QPushButton::clicked, this,
            [this] { FixaData(fStore.Thread().DataUsuari().date().isValid() ? fStore.Thread().DataUsuari().date() : QDate::currentDate()); });
    fPagines->addTab(pagina, parTitol);
    return pagina;
}

void tKDPaginesAgenda::Mou(int parSentit)
{
    QWidget* actual = fPagines->currentWidget();
    if (actual && actual->objectName() == QStringLiteral("PaginaMes"))
        FixaData(fData.addMonths(parSentit));
    else if (actual && actual->objectName() == QStringLiteral("PaginaSemana"))
        FixaData(fData.addDays(7 * parSentit));
    else
        FixaData(fData.addDays(parSentit));
}

void tKDPaginesAgenda::FixaData(const QDate& parData)
{
    fData = parData;
    Recarrega();
}

tKDContextItems tKDPaginesAgenda::Context(bool parAltresUsuaris) const
{
    tKDContextItems c;
    c.NumImatgesInici = fNumImatgesInici;
    c.DretTotalAgenda = NivellAccesOperacio(OperacioContactesCRM) == AcTotal;
    c.DretTotalAltresUsuaris = NivellAccesOperacio(DretTasquesAltresUsuarisCRM) == AcTotal;
    c.PestanyaAltresUsuaris = parAltresUsuaris;
    c.UsuariActual = fStore.Thread().LUsuari().trimmed();
    return c;
}

QStringList tKDPaginesAgenda::UsuarisVisibles() const
{
    const QString jo = fStore.Thread().LUsuari().trimmed();
    QStringList r;
    FiltreUsuarisCRM(fStore.Thread(), jo, r);
    if (r.isEmpty()) {
        r << jo;
        dal::Query q(fStore.Thread().ConnexioComu(), QStringLiteral("SELECT U_CODIGO FROM USUARIOS ORDER BY U_CODIGO"));
        if (q.Open())
            for (; !q.Eof(); q.Next()) {
                const QString u = q.Value(0).toString().trimmed();
                if (!u.isEmpty() && !r.contains(u))
                    r << u;
            }
        q.Close();
        fStore.Thread().ConnexioComu().Commit();
    }
    QStringList visibles;
    for (const QString& u : r)
        if (fStore.PotVeureTasca(u))
            visibles << u.trimmed();
    return visibles;
}

QList<tKDPlannerItem> tKDPaginesAgenda::Items(tCRMTipusPlanner parTipus, const QDate& parData,
                                              const QStringList& parUsuaris, const tKDContextItems& parContext)
{
    QList<tKDPlannerItem> r;
    const QString jo = fStore.Thread().LUsuari().trimmed();
    const QString filtre = FiltreTasquesCRM(fStore.Thread(), jo);
    if (!fStore.ObraQueryCRM(jo, parUsuaris, filtre, parData, parTipus))
        return r;
    for (const QVariantMap& f : fStore.FilesQueryCRM()) {
        tKDPlannerItem it;
        DBCampsAItem(parContext, f, it);
        r << it;
    }
    fStore.TancaQueryCRM();
    return r;
}

void tKDPaginesAgenda::Recarrega()
{
    QWidget* actual = fPagines->currentWidget();
    if (!actual)
        return;
    const QString nom = actual->objectName();
    tZ72DadesDeThread& t = fStore.Thread();
    const QLocale es(QLocale::Spanish);
    QString text;
    if (nom == QStringLiteral("PaginaDia")) {
        PlannerDia->Context = Context(false);
        PlannerDia->FixaDies(fData, 1);
        PlannerDia->FixaHoraris({DonaHorariDiaCRM(t, fData)});
        PlannerDia->FixaItems(Items(tDiario, fData, {}, PlannerDia->Context));
        text = es.toString(fData, QStringLiteral("dddd d 'de' MMMM 'de' yyyy"));
    } else if (nom == QStringLiteral("PaginaSemana")) {
        const QDate dilluns = DonaIniciSetmanaCRM(fData);
        const int dies = DonaDiesSetmanaCRM(t);
        PlannerSetmana->Context = Context(false);
        PlannerSetmana->FixaDies(dilluns, dies);
        QList<tKDHorariDiaCRM> h;
        for (int d = 0; d < dies; ++d)
            h << DonaHorariDiaCRM(t, dilluns.addDays(d));
        PlannerSetmana->FixaHoraris(h);
        PlannerSetmana->FixaItems(Items(tSemanal, dilluns, {}, PlannerSetmana->Context));
        text = QStringLiteral("Semana %1: %2 - %3")
                   .arg(dilluns.weekNumber())
                   .arg(es.toString(dilluns, QStringLiteral("d MMM")), es.toString(dilluns.addDays(dies - 1), QStringLiteral("d MMM yyyy")));
    } else if (nom == QStringLiteral("PaginaOtrosUsuarios")) {
        const QStringList usuaris = UsuarisVisibles();
        PlannerAltresUsuaris->Context = Context(true);
        PlannerAltresUsuaris->FixaUsuaris(fData, usuaris);
        QList<tKDHorariDiaCRM> h;
        for (int i = 0; i < usuaris.size(); ++i)
            h << DonaHorariDiaCRM(t, fData);
        PlannerAltresUsuaris->FixaHoraris(h);
        PlannerAltresUsuaris->FixaItems(Items(tDiarioOtrosUsuarios, fData, usuaris, PlannerAltresUsuaris->Context));
        text = es.toString(fData, QStringLiteral("dddd d 'de' MMMM 'de' yyyy"));
    } else if (nom == QStringLiteral("PaginaMes")) {
        DBPlannerMensual->Context = Context(false);
        DBPlannerMensual->SetDate(fData);
        DBPlannerMensual->FixaItems(Items(tMensual, fData, {}, DBPlannerMensual->Context));
        text = es.toString(fData, QStringLiteral("MMMM 'de' yyyy"));
    } else {
        return;
    }
    for (QLabel* l : fEtiquetes)
        l->setText(text);
    // The day planners open on the morning.
    for (tZ72DBPlanner* pl : {PlannerDia, PlannerSetmana, PlannerAltresUsuaris})
        if (pl->isVisibleTo(actual))
            for (QWidget* w = pl->parentWidget(); w; w = w->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(w)) {
                    s->verticalScrollBar()->setValue(pl->Punt(0, QTime(8, 0)).y() - 24);
                    break;
                }
}

void tKDPaginesAgenda::Exporta()
{
    const QString nomFulla = QStringLiteral("Agenda %1").arg(QLocale(QLocale::Spanish).toString(fData, QStringLiteral("MMMM yyyy")));
    QFileDialog dlg(fPagines->window(), QStringLiteral("Exportar el mes"), QString(), QStringLiteral("Hoja de cálculo (*.xlsx)"));
    dlg.setObjectName(QStringLiteral("DialegExportarMes"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setDefaultSuffix(QStringLiteral("xlsx"));
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.selectFile(QStringLiteral("agenda.xlsx"));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return;
    QString error;
    switch (DBPlannerMensual->ExportToExcel(dlg.selectedFiles().first(), nomFulla, error)) {
    case tKDResultatExportacio::Escrit:
        break;
    case tKDResultatExportacio::SenseItems:
        MostraMissatge(QStringLiteral("No hay tareas en el mes: no se ha escrito la hoja."), mtInformation, mbOK, 0,
                       QStringLiteral("Agenda"), bdAceptar);
        break;
    case tKDResultatExportacio::Error:
        MostraMissatge(QStringLiteral("No se ha podido exportar el mes: %1").arg(error), mtError, mbOK, 0,
                       QStringLiteral("Agenda"), bdAceptar);
        break;
    }
}
