#include "KD.Operacions.Contactes.Pagines.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"

#include <QCalendarWidget>
#include <QFileDialog>
#include <QTextCharFormat>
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
    fFiltreTasques = FiltreTasquesCRM(fStore.Thread(), fStore.Thread().LUsuari().trimmed());
    PanelCalendari = new QWidget;
    PanelCalendari->setObjectName(QStringLiteral("PanelCalendari"));
    auto* vc = new QVBoxLayout(PanelCalendari);
    vc->setContentsMargins(0, 0, 0, 0);
    Calendari = new QCalendarWidget(PanelCalendari);
    Calendari->setObjectName(QStringLiteral("Calendari"));
    Calendari->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendari->setLocale(QLocale(QLocale::Spanish));
    Calendari->setFirstDayOfWeek(Qt::Monday);
    Calendari->setFixedWidth(250);
    // The month follows the date shown; the pages' own buttons move it within the limits.
    Calendari->setNavigationBarVisible(false);
    PanellFiltratTasques = new QLabel(QStringLiteral("Tareas filtradas"), PanelCalendari);
    PanellFiltratTasques->setObjectName(QStringLiteral("PanellFiltratTasques"));
    PanellFiltratTasques->setStyleSheet(QStringLiteral("color: #0075EA; font-weight: bold;"));
    PanellFiltratTasques->setVisible(!fFiltreTasques.isEmpty());
    vc->addWidget(Calendari);
    vc->addWidget(PanellFiltratTasques);
    vc->addStretch(1);
    connect(Calendari, &QCalendarWidget::clicked, this, [this](const QDate& d) { FixaData(d); });
    connect(Calendari, &QCalendarWidget::currentPageChanged, this, [this](int a, int m) {
        if (fMovent)
            return;
        Marques = CarregaMarquesMesCRM(fStore.Connexio(), fStore.Thread().LUsuari().trimmed(), QDate(a, m, 1));
        PintaMarquesCalendari();
    });
    Pagina(QStringLiteral("ListaDiaria"), QStringLiteral("Lista Diaria"), PlannerDia, true);
    Pagina(QStringLiteral("ListaSemanal"), QStringLiteral("Lista Semanal"), PlannerSetmana, true);
    QWidget* mes = Pagina(QStringLiteral("ListaMensual"), QStringLiteral("Lista Mensual"), DBPlannerMensual, false);
    Pagina(QStringLiteral("OtrosUsuarios"), QStringLiteral("Otros Usuarios"), PlannerAltresUsuaris, true);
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
    auto* cos = new QHBoxLayout;
    if (parScroll) {
        auto* s = new QScrollArea(pagina);
        s->setWidgetResizable(true);
        s->setWidget(parPlanner);
        // The titles follow the scrolled top: a scroll repaints the whole planner.
        connect(s->verticalScrollBar(), &QScrollBar::valueChanged, parPlanner, qOverload<>(&QWidget::update));
        cos->addWidget(s, 1);
    } else {
        parPlanner->setParent(pagina);
        cos->addWidget(parPlanner, 1);
    }
    // The side calendar's place on this page.
    auto* dreta = new QVBoxLayout;
    dreta->setObjectName(QStringLiteral("Dreta"));
    cos->addLayout(dreta);
    v->addLayout(cos, 1);
    connect(anterior, &QPushButton::clicked, this, [this] { Mou(-1); });
    connect(seguent, &QPushButton::clicked, this, [this] { Mou(1); });
    connect(avui, &QPushButton::clicked, this,
            [this] { FixaData(fStore.Thread().DataUsuari().date().isValid() ? fStore.Thread().DataUsuari().date() : QDate::currentDate()); });
    fPagines->addTab(pagina, parTitol);
    return pagina;
}

bool tKDPaginesAgenda::EsPaginaPlanner() const
{
    const QWidget* w = fPagines->currentWidget();
    if (!w)
        return false;
    const QString n = w->objectName();
    return n == QStringLiteral("ListaDiaria") || n == QStringLiteral("ListaSemanal")
           || n == QStringLiteral("ListaMensual") || n == QStringLiteral("OtrosUsuarios");
}

bool tKDPaginesAgenda::EsPaginaAltresUsuaris() const
{
    const QWidget* w = fPagines->currentWidget();
    return w && w->objectName() == QStringLiteral("OtrosUsuarios");
}

void tKDPaginesAgenda::Mou(int parSentit)
{
    QWidget* actual = fPagines->currentWidget();
    QDate nova;
    if (actual && actual->objectName() == QStringLiteral("ListaMensual"))
        nova = fData.addMonths(parSentit);
    else if (actual && actual->objectName() == QStringLiteral("ListaSemanal"))
        nova = fData.addDays(7 * parSentit);
    else
        nova = fData.addDays(parSentit);
    // Past the calendar's first or last day the date stays.
    if ((fMinima.isValid() && nova < fMinima) || (fMaxima.isValid() && nova > fMaxima))
        return;
    FixaData(nova);
}

void tKDPaginesAgenda::FixaData(const QDate& parData)
{
    QDate d = LimitaDataExerciciCRM(parData, Exercici);
    if (fMinima.isValid() && d < fMinima)
        d = fMinima;
    if (fMaxima.isValid() && d > fMaxima)
        d = fMaxima;
    fData = d;
    Recarrega();
}

void tKDPaginesAgenda::CarregaUsuaris()
{
    tZ72DadesDeThread& t = fStore.Thread();
    LlistaTotsUsuarisL.clear();
    LlistaTotsUsuarisNom.clear();
    dal::Query q(t.ConnexioComu(), QStringLiteral("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS ORDER BY U_CODIGO"));
    if (q.Open())
        for (; !q.Eof(); q.Next()) {
            LlistaTotsUsuarisL << q.Value(0).toString().trimmed();
            LlistaTotsUsuarisNom << q.Value(1).toString().trimmed();
        }
    q.Close();
    t.ConnexioComu().Commit();
    Exercici = t.ValorINI(QStringLiteral("I_EJERCIC")).toInt();
    if (Exercici <= 0) {
        fMinima = fMaxima = QDate();
        Calendari->setDateRange(QDate(1900, 1, 1), QDate(2199, 12, 31));
        return;
    }
    const QDate estandard(Exercici - 1, 1, 1);
    QDate minima = estandard;
    for (const QString& u : LlistaTotsUsuarisL) {
        QDate m = estandard;
        fStore.BuscaDataMinimaUsuaris(u, m, estandard);
        if (m < minima)
            minima = m;
    }
    fMinima = QDate(minima.year(), 1, 1);
    fMaxima = QDate(Exercici + 1, 12, 31);
    fMovent = true;
    Calendari->setDateRange(fMinima, fMaxima);
    fMovent = false;
    FixaData(fData);
}

bool tKDPaginesAgenda::SetFiltreTasques(const QString& parFiltre)
{
    if (MateixFiltreTasquesCRM(parFiltre, fFiltreTasques))
        return false;
    fFiltreTasques = parFiltre;
    PanellFiltratTasques->setVisible(!fFiltreTasques.isEmpty());
    Recarrega();
    return true;
}

void tKDPaginesAgenda::CarregaMarquesMes()
{
    const QDate mes = fData.isValid() ? fData : QDate::currentDate();
    Marques = CarregaMarquesMesCRM(fStore.Connexio(), fStore.Thread().LUsuari().trimmed(), mes);
    PintaMarquesCalendari();
}

void tKDPaginesAgenda::PintaMarquesCalendari()
{
    Calendari->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat marca;
    marca.setFontWeight(QFont::Bold);
    marca.setBackground(QColor(0xFF, 0xE0, 0xA0));
    const QDate primer(Calendari->yearShown(), Calendari->monthShown(), 1);
    for (QDate d = primer.addDays(-7); d < primer.addMonths(1).addDays(14); d = d.addDays(1))
        if (DiaMarcatCRM(Marques, d))
            Calendari->setDateTextFormat(d, marca);
}

void tKDPaginesAgenda::AjustaEscalaAgenda(tZ72DBPlanner* parPlanner, const QList<tKDHorariDiaCRM>& parHoraris)
{
    for (QWidget* w = parPlanner->parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(w)) {
            const int disponible = s->viewport()->height() - 22 + 1;
            parPlanner->FixaAltFranja(AltFilaAgendaCRM(disponible, parHoraris));
            return;
        }
}

void tKDPaginesAgenda::AnotaContadors()
{
    tZ72DadesDeThread& t = fStore.Thread();
    const QString jo = t.LUsuari().trimmed();
    IDUsuari = LlegeixContadorCRM(t, jo);
    LlistaActiusUsuarisID.clear();
    for (const QString& u : LlistaActiusUsuarisL)
        LlistaActiusUsuarisID << LlegeixContadorCRM(t, u);
    fStore.Connexio().Commit();
}

tKDCanviAgendaCRM tKDPaginesAgenda::ComprovaCanvis() const
{
    tZ72DadesDeThread& t = fStore.Thread();
    const QString jo = t.LUsuari().trimmed();
    tKDCanviAgendaCRM r;
    if (EsPaginaAltresUsuaris()) {
        QStringList ara;
        for (const QString& u : LlistaActiusUsuarisL)
            ara << LlegeixContadorCRM(t, u);
        r = CanviAgendaCRM(LlistaActiusUsuarisL, LlistaActiusUsuarisID, ara, jo);
    } else {
        r = CanviAgendaCRM(IDUsuari, LlegeixContadorCRM(t, jo));
    }
    // The next poll reads what others committed meanwhile.
    fStore.Connexio().Commit();
    return r;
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
    QStringList guardats;
    FiltreUsuarisCRM(fStore.Thread(), jo, guardats);
    QStringList tots = LlistaTotsUsuarisL;
    if (tots.isEmpty())
        tots << jo;
    QStringList visibles;
    for (const QString& u : UsuarisActiusCRM(guardats, tots))
        if (fStore.PotVeureTasca(u))
            visibles << u.trimmed();
    return visibles;
}

QList<tKDPlannerItem> tKDPaginesAgenda::Items(tCRMTipusPlanner parTipus, const QDate& parData,
                                              const QStringList& parUsuaris, const tKDContextItems& parContext)
{
    QList<tKDPlannerItem> r;
    const QString jo = fStore.Thread().LUsuari().trimmed();
    if (!fStore.ObraQueryCRM(jo, parUsuaris, fFiltreTasques, parData, parTipus))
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
    if (!EsPaginaPlanner())
        return;
    // The side calendar goes with the page shown.
    if (auto* dreta = actual->findChild<QVBoxLayout*>(QStringLiteral("Dreta")); dreta && PanelCalendari->parentWidget() != actual) {
        dreta->addWidget(PanelCalendari);
        PanelCalendari->show();
    }
    LlistaActiusUsuarisL.clear();
    if (nom == QStringLiteral("ListaDiaria")) {
        PlannerDia->Context = Context(false);
        PlannerDia->FixaDies(fData, 1);
        PlannerDia->FixaHoraris({DonaHorariDiaCRM(t, fData)});
        AjustaEscalaAgenda(PlannerDia, {DonaHorariDiaCRM(t, fData)});
        PlannerDia->FixaItems(Items(tDiario, fData, {}, PlannerDia->Context));
        text = es.toString(fData, QStringLiteral("dddd d 'de' MMMM 'de' yyyy"));
    } else if (nom == QStringLiteral("ListaSemanal")) {
        const QDate dilluns = DonaIniciSetmanaCRM(fData);
        const int dies = DonaDiesSetmanaCRM(t);
        PlannerSetmana->Context = Context(false);
        PlannerSetmana->FixaDies(dilluns, dies);
        QList<tKDHorariDiaCRM> h;
        for (int d = 0; d < dies; ++d)
            h << DonaHorariDiaCRM(t, dilluns.addDays(d));
        PlannerSetmana->FixaHoraris(h);
        AjustaEscalaAgenda(PlannerSetmana, h);
        PlannerSetmana->FixaItems(Items(tSemanal, dilluns, {}, PlannerSetmana->Context));
        text = QStringLiteral("Semana %1: %2 - %3")
                   .arg(dilluns.weekNumber())
                   .arg(es.toString(dilluns, QStringLiteral("d MMM")), es.toString(dilluns.addDays(dies - 1), QStringLiteral("d MMM yyyy")));
    } else if (nom == QStringLiteral("OtrosUsuarios")) {
        const QStringList usuaris = UsuarisVisibles();
        LlistaActiusUsuarisL = usuaris;
        PlannerAltresUsuaris->Context = Context(true);
        PlannerAltresUsuaris->FixaUsuaris(fData, usuaris);
        PlannerAltresUsuaris->Titols.clear();
        for (const QString& u : usuaris)
            PlannerAltresUsuaris->Titols << TitolColumnaUsuariCRM(u, LlistaTotsUsuarisL, LlistaTotsUsuarisNom, int(usuaris.size()));
        QList<tKDHorariDiaCRM> h;
        for (int i = 0; i < usuaris.size(); ++i)
            h << DonaHorariDiaCRM(t, fData);
        PlannerAltresUsuaris->FixaHoraris(h);
        AjustaEscalaAgenda(PlannerAltresUsuaris, h);
        PlannerAltresUsuaris->FixaItems(Items(tDiarioOtrosUsuarios, fData, usuaris, PlannerAltresUsuaris->Context));
        text = es.toString(fData, QStringLiteral("dddd d 'de' MMMM 'de' yyyy"));
    } else if (nom == QStringLiteral("ListaMensual")) {
        DBPlannerMensual->Context = Context(false);
        DBPlannerMensual->SetDate(fData);
        DBPlannerMensual->FixaItems(Items(tMensual, fData, {}, DBPlannerMensual->Context));
        text = es.toString(fData, QStringLiteral("MMMM 'de' yyyy"));
    } else {
        return;
    }
    for (QLabel* l : fEtiquetes)
        l->setText(text);
    fMovent = true;
    Calendari->setSelectedDate(fData);
    fMovent = false;
    CarregaMarquesMes();
    AnotaContadors();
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
