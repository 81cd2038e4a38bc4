/*
 * Builds the tabbed agenda pages of the contacts window (day, week, month and other users) with
 * the widgets they share: the legend of task kinds, the side calendar and two waiting lists. The
 * shown date and the task filter live in tKDPaginesAgenda, and Recarrega turns them into what is
 * on screen: navigation, filter changes, status changes and deletions all end there. It fills the
 * planner of the current page first, then the calendar marks and both lists, and last it notes the
 * change counters that ComprovaCanvis compares against. The lists keep their rows in step with
 * their own Entrades, so a row number serves as an index into the data.
 */
#include "KD.Operacions.Contactes.Pagines.h"

#include "KD.Operacions.Contactes.Alarmes.h"
#include "KD.Operacions.Contactes.Llistes.h"
#include "KD.Operacions.Contactes_B.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.h"
#include "Z72.Util.System.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QFileDialog>
#include <QTextCharFormat>
#include <QHBoxLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The arrow shown over a planner while items lie above (parAmunt) or below the rows shown.
QPixmap FletxaItemsOcults(bool parAmunt)
{
    QPixmap pm(12, 9);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(0x00, 0x4C, 0x99), 1));
    p.setBrush(QColor(0x00, 0x75, 0xEA));
    // The points lie on half coordinates so that the one-pixel pen falls on whole pixels and the
    // outline stays sharp under antialiasing. The upward arrow has its tip at y 0.5 and its base
    // at 8.5; the other is its mirror image.
    const QPolygonF punta = parAmunt ? QPolygonF({QPointF(6, 0.5), QPointF(11.5, 8.5), QPointF(0.5, 8.5)})
                                     : QPolygonF({QPointF(6, 8.5), QPointF(11.5, 0.5), QPointF(0.5, 0.5)});
    p.drawPolygon(punta);
    return pm;
}

void Avisa(int parText)
{
    // The Spanish reserve text depends on the message number: the delete error has its own, and
    // any other number gets the text about saving. A new kind of error passed here would therefore
    // carry the saving text as its reserve.
    const QString reserva = parText == TextErrorEsborrarTascaCRM ? QStringLiteral("No se ha podido borrar la tarea.")
                                                                 : QStringLiteral("No se ha podido grabar la tarea.");
    MostraMissatge(TextIdiomaOReserva(parText, reserva), mtError, mbOK, 0,
                   TextIdiomaOReserva(TextTitolAgendaCRM, QStringLiteral("Agenda")), bdAceptar);
}

// Text of a list row. The date goes in front of the subject first and the alert mark after it, so
// a pending entry with status V reads "(!) 03/05 09:30 subject". An entry without a valid start
// time simply has no date.
QString TextEntrada(const tKDPlannerItem& parItem, bool parPendent)
{
    QString t = ObteAsunto_DeItem(parItem);
    if (parPendent && parItem.ItemRealStartTime.isValid())
        t.prepend(parItem.ItemRealStartTime.toString(QStringLiteral("dd/MM hh:mm ")));
    const QString s = ObteStatus_DeItem(parItem);
    if (s == u"V")
        t.prepend(QStringLiteral("(!) "));
    return t;
}

}  // namespace

tKDLlegendaCRM::tKDLlegendaCRM(QWidget* aOwner) : QWidget(aOwner)
{
    setObjectName(QStringLiteral("TipusTarea"));
    setMinimumHeight(24);
    // The order of this table matters: Recol pairs its labels by position with the entries
    // DisposaLlegendaCRM returns. The three definable kinds start with an empty text because their
    // names come later, through Disposa.
    struct { const char* grup; const char* etiqueta; const char* text; int text_id; tCRMtareas tipus; } entrades[] = {
        {"PGAusente", "LAusente", "Ausencia", 37024, ttarea_Ausente},
        {"PGDesplazamiento", "LDesplazamiento", "Desplazamiento", 37025, ttarea_Desplazamiento},
        {"PGVisita", "LVisita", "Visita", 37026, ttarea_Visita},
        {"PGTelefono", "LTelefono", "Teléfono", 37027, ttarea_Telefono},
        {"PGCorreo", "LCorreo", "Correo", 37028, ttarea_Correo},
        {"PGTasca1", "LTasca1", "", 0, ttarea_Definible1},
        {"PGTasca2", "LTasca2", "", 0, ttarea_Definible2},
        {"PGTasca3", "LTasca3", "", 0, ttarea_Definible3},
        {"PGOtras_Tareas", "LOtras_Tareas", "Otras Tareas", 37029, ttarea_Otras_Tareas}};
    for (const auto& e : entrades) {
        auto* g = new QLabel(this);
        g->setObjectName(QLatin1String(e.grup));
        g->setProperty("Tipus", int(e.tipus));
        g->setText(QString::fromUtf8(e.text));
        g->setAlignment(Qt::AlignCenter);
        g->setAutoFillBackground(true);
        QPalette p = g->palette();
        p.setColor(QPalette::Window, ColorCRM(DonaColorTascaCRM(e.tipus)));
        p.setColor(QPalette::WindowText, Qt::white);
        g->setPalette(p);
        g->setCursor(Qt::OpenHandCursor);
        // The labels do not start drags themselves; their mouse events are watched by the legend's
        // eventFilter.
        g->installEventFilter(this);
        fGrups << g;
    }
    Recol();
}

// Finds a label by the kind stored in its "Tipus" property rather than by position, and gives null
// for a kind the legend does not hold.
QWidget* tKDLlegendaCRM::Entrada(tCRMtareas parTipus) const
{
    for (QWidget* g : fGrups)
        if (g->property("Tipus").toInt() == int(parTipus))
            return g;
    return nullptr;
}

// The three values are kept because Recol needs them again at each change of width, not only when
// the filter changes.
void tKDLlegendaCRM::Disposa(const QString& parDefinibles, const QStringList& parNoms, const QString& parFiltre)
{
    fDefinibles = parDefinibles;
    fNoms = parNoms;
    fFiltre = parFiltre;
    Recol();
}

void tKDLlegendaCRM::resizeEvent(QResizeEvent* parEvent)
{
    QWidget::resizeEvent(parEvent);
    Recol();
}

// Lays the labels out again from the current width, the definable kinds and the filter.
// TotesFiltrades is renewed here too, so callers that hide the legend by it must call Disposa
// first.
void tKDLlegendaCRM::Recol()
{
    const tKDDisposicioLlegendaCRM d = DisposaLlegendaCRM(width(), fDefinibles, fFiltre);
    fTotesFiltrades = d.TotesFiltrades;
    // The loop stops at the shorter of the two lists, so a label without a layout entry keeps its
    // former place and visibility.
    for (int i = 0; i < fGrups.size() && i < d.Entrades.size(); ++i) {
        auto* g = static_cast<QLabel*>(fGrups[i]);
        const tKDEntradaLlegendaCRM& e = d.Entrades[i];
        g->setVisible(e.Visible);
        // Two pixels are left free above and below: in a legend 26 high the labels are 22 high.
        g->setGeometry(e.Left, 2, e.Width, height() - 4);
        if (e.Lletra.isDigit()) {
            // A digit marks a definable kind, and its position in fDefinibles is the index of its
            // name. With fDefinibles "13", the digit 3 is at position 1 and takes the second name;
            // a digit that is not there, or has no name, leaves the label empty.
            const qsizetype k = fDefinibles.indexOf(e.Lletra);
            g->setText(k >= 0 && k < fNoms.size() ? fNoms.at(k) : QString());
        }
        g->setToolTip(g->text());
    }
}

// Turns a press and a move on a label into a drag of its task kind. The press only records the
// point and is passed on; the drag begins once the left button is held and the pointer has moved
// the platform's drag distance, so a plain click or a slight tremble starts nothing.
bool tKDLlegendaCRM::eventFilter(QObject* watched, QEvent* e)
{
    auto* g = qobject_cast<QWidget*>(watched);
    if (g && fGrups.contains(g)) {
        if (e->type() == QEvent::MouseButtonPress) {
            fPuntPremut = static_cast<QMouseEvent*>(e)->position().toPoint();
        } else if (e->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(e);
            if ((m->buttons() & Qt::LeftButton)
                && (m->position().toPoint() - fPuntPremut).manhattanLength() >= QApplication::startDragDistance()) {
                auto* dades = new QMimeData;
                // The drop target gets the kind as a decimal number in text form, so a reader must
                // convert it back to the enumeration.
                dades->setData(QLatin1String(MimeTipusTascaCRM), QByteArray::number(g->property("Tipus").toInt()));
                auto* drag = new QDrag(g);
                drag->setMimeData(dades);
                // exec returns only when the drag has ended. The drag object owns the data given
                // to it, and Qt disposes of the drag itself, so nothing is deleted here.
                drag->exec(Qt::CopyAction);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, e);
}

tKDLlistaEsperaCRM::tKDLlistaEsperaCRM(QWidget* aOwner) : QListWidget(aOwner)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragEnabled(true);
}

// Describes the dragged row as an origin letter, a colon and the task key: key 1234 dragged from
// the pending list travels as "P:1234", from the other list as "S:1234". With no row the data has
// no format, so a target that looks for MimeLlistaCRM finds nothing to take.
QMimeData* tKDLlistaEsperaCRM::mimeData(const QList<QListWidgetItem*>& parFiles) const
{
    auto* dades = new QMimeData;
    if (!parFiles.isEmpty()) {
        const QString origen = objectName() == QStringLiteral("Pendientes") ? QStringLiteral("P") : QStringLiteral("S");
        dades->setData(QLatin1String(MimeLlistaCRM), (origen + u':' + parFiles.first()->data(Qt::UserRole).toString()).toUtf8());
    }
    return dades;
}

void tKDLlistaEsperaCRM::Mostra()
{
    const int abans = Seleccionat();
    const QString clau = abans >= 0 ? Entrades[abans].DBKey : QString();
    const bool pendent = objectName() == QStringLiteral("Pendientes");
    clear();
    // Rows are added in the order of Entrades and nothing else adds any here, so row n shows entry
    // n. Seleccionat and FilaDe rely on this; sorting or skipping rows would make status changes
    // and deletions hit another task.
    for (const tKDPlannerItem& it : Entrades) {
        auto* fila = new QListWidgetItem(TextEntrada(it, pendent), this);
        fila->setData(Qt::UserRole, it.DBKey);
        fila->setBackground(ColorCRM(it.Color));
        fila->setToolTip(ObteDetalle_DeItem(it));
    }
    const int f = FilaDe(clau);
    if (f >= 0)
        setCurrentRow(f);
}

// Index in Entrades of the selected row, or -1 when nothing is selected.
int tKDLlistaEsperaCRM::Seleccionat() const
{
    const QList<QListWidgetItem*> sel = selectedItems();
    if (sel.isEmpty())
        return -1;
    const int f = row(sel.first());
    // A loader replaces Entrades before Mostra rebuilds the rows, so for a moment the widget may
    // hold more rows than there are entries. With row 4 selected and three new entries the answer
    // is -1 instead of an index past the end.
    return f < Entrades.size() ? f : -1;
}

int tKDLlistaEsperaCRM::FilaDe(const QString& parNumero) const
{
    // An empty key means that nothing was selected; without this test it would match an entry that
    // has no key.
    if (parNumero.isEmpty())
        return -1;
    for (int i = 0; i < Entrades.size(); ++i)
        if (Entrades[i].DBKey == parNumero)
            return i;
    return -1;
}

tKDPaginesAgenda::tKDPaginesAgenda(QTabWidget* parPagines, tKDCRMF_B& parStore)
    : QObject(parPagines), fPagines(parPagines), fStore(parStore)
{
    // fNumImatgesInici is filled by this call and handed on by Context, so it has to come before
    // the first reload.
    fImatges = ImatgesPlannersCRM(fNumImatgesInici);
    // Created before the planners because prepara and the month view keep a plain pointer to it.
    // It stays owned by this object and has to outlive their use of it.
    fEscriptura = std::make_unique<tKDEscripturaPlanner>(fStore, fStore.Thread());
    fEscriptura->OnError = Avisa;
    fData = fStore.Thread().DataUsuari().date();
    if (!fData.isValid())
        fData = QDate::currentDate();
    // The set-up common to the three day planners. They share one writer and one image list, and a
    // change made in one of them reloads the page shown, which also renews the lists and the
    // calendar marks.
    auto prepara = [this](tZ72DBPlanner* p) {
        p->Escriptura = fEscriptura.get();
        p->Imatges = fImatges;
        p->FixaInterval(DonaIntervalCRM(fStore.Thread()));
        p->OnCopia = [this](const tKDPlannerItem& it, const QString& usuari, QString& numero) {
            // A copy without a target user stays with the user of the copied item; with one, as
            // when it is dropped on another column, it goes to that user.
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
    PlannerSetmana->FixaCapcaleraNavegable(true);
    PlannerAltresUsuaris->FixaCapcaleraNavegable(true);
    DBPlannerMensual = new tZ72DBPlannerMonthView;
    DBPlannerMensual->Escriptura = fEscriptura.get();
    DBPlannerMensual->Imatges = fImatges;
    DBPlannerMensual->DiesLaborables = DonaDiesSetmanaCRM(fStore.Thread());
    DBPlannerMensual->OnCanvi = [this] { Recarrega(); };
    // Only the date is taken over, without a reload at this point. The other pages then open on
    // the date the month view moved to.
    DBPlannerMensual->OnCanviData = [this](const QDate& d) { fData = d; };
    DBPlannerMensual->OnTimer = [this] { DBPlannerMensual->RefrescaParpelleigItems(); };
    DBPlannerMensual->UpdateTimer();
    fFiltreTasques = FiltreTasquesCRM(fStore.Thread(), fStore.Thread().LUsuari().trimmed());
    TipusTarea = new tKDLlegendaCRM;
    TipusTarea->setFixedHeight(26);
    fDefinibles = CarregaTasquesDefiniblesCRM(fStore.Thread(), fNomsDefinibles);
    TipusTarea->Disposa(fDefinibles, fNomsDefinibles, fFiltreTasques);
    // This panel and the legend exist once for all the pages. They belong to no page yet;
    // Recarrega places them on the one shown.
    PanelCalendari = new QWidget;
    PanelCalendari->setObjectName(QStringLiteral("PanelCalendari"));
    auto* vc = new QVBoxLayout(PanelCalendari);
    vc->setContentsMargins(0, 0, 0, 0);
    Calendari = new QCalendarWidget(PanelCalendari);
    Calendari->setObjectName(QStringLiteral("Calendari"));
    Calendari->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendari->setLocale(QLocale(QLocale::Spanish));
    Calendari->setFirstDayOfWeek(Qt::Monday);
    Calendari->setMinimumWidth(250);
    // The month follows the date shown; the pages' own buttons move it within the limits.
    Calendari->setNavigationBarVisible(false);
    PanellFiltratTasques = new QLabel(QStringLiteral("Tareas filtradas"), PanelCalendari);
    PanellFiltratTasques->setObjectName(QStringLiteral("PanellFiltratTasques"));
    PanellFiltratTasques->setStyleSheet(QStringLiteral("color: #0075EA; font-weight: bold;"));
    // The label follows the filter loaded above, so that filter has to be read before this line.
    PanellFiltratTasques->setVisible(!fFiltreTasques.isEmpty());
    // The calendar, the unassigned and the pending list share the column through a splitter.
    auto* columna = new QSplitter(Qt::Vertical, PanelCalendari);
    columna->setObjectName(QStringLiteral("SplitterHorzRight"));
    columna->setChildrenCollapsible(false);
    auto* dalt = new QWidget(columna);
    auto* vd = new QVBoxLayout(dalt);
    vd->setContentsMargins(0, 0, 0, 0);
    vd->addWidget(Calendari);
    vd->addWidget(PanellFiltratTasques);
    vd->addStretch(1);
    auto* titolSense = new QLabel(TextIdiomaOReserva(37112, QStringLiteral("Tareas sin asignar")), PanelCalendari);
    titolSense->setObjectName(QStringLiteral("PanelSinAsignarTitulo"));
    titolSense->setStyleSheet(QStringLiteral("color: #0075EA; font-weight: bold;"));
    SinAsignar = new tKDLlistaEsperaCRM(PanelCalendari);
    SinAsignar->setObjectName(QStringLiteral("SinAsignar"));
    PanelPendientesTitulo = new QLabel(PanelCalendari);
    PanelPendientesTitulo->setObjectName(QStringLiteral("PanelPendientesTitulo"));
    PanelPendientesTitulo->setStyleSheet(QStringLiteral("color: #0075EA; font-weight: bold;"));
    Pendientes = new tKDLlistaEsperaCRM(PanelCalendari);
    Pendientes->setObjectName(QStringLiteral("Pendientes"));
    auto* mig = new QWidget(columna);
    auto* vm = new QVBoxLayout(mig);
    vm->setContentsMargins(0, 0, 0, 0);
    vm->addWidget(titolSense);
    vm->addWidget(SinAsignar, 1);
    auto* baix = new QWidget(columna);
    auto* vb = new QVBoxLayout(baix);
    vb->setContentsMargins(0, 0, 0, 0);
    vb->addWidget(PanelPendientesTitulo);
    vb->addWidget(Pendientes, 1);
    columna->addWidget(dalt);
    columna->addWidget(mig);
    columna->addWidget(baix);
    columna->setStretchFactor(0, 0);
    vc->addWidget(columna, 1);
    // The status pop-up of the lists: the letter goes to the list it was opened on.
    PopupStatus = new QMenu(PanelCalendari);
    PopupStatus->setObjectName(QStringLiteral("PopupStatus"));
    struct { const char* nom; const char* text; const char* lletra; } entrades[] = {
        {"PopUpMenuItemRealizado", "Realizado", "R"}, {"PopUpMenuItemAnulado", "Anulado", "A"},
        {"PopUpMenuItemPendiente", "Pendiente ", "P"}, {"PopUpMenuItemPendienteconAviso", "Pendiente con Aviso", "V"}};
    for (const auto& e : entrades) {
        QAction* a = PopupStatus->addAction(QString::fromUtf8(e.text));
        a->setObjectName(QLatin1String(e.nom));
        a->setData(QLatin1String(e.lletra));
    }
    for (tKDLlistaEsperaCRM* l : {SinAsignar, Pendientes}) {
        // Right click on a list: the row under the pointer is selected, the entries are adjusted
        // to the user's rights and the menu opens if something is left to show. A click below the
        // last row keeps the selection there was, and with none there is no menu.
        connect(l, &QWidget::customContextMenuRequested, this, [this, l](const QPoint& p) {
            if (QListWidgetItem* it = l->itemAt(p))
                l->setCurrentItem(it);
            if (l->Seleccionat() < 0)
                return;
            // The menu is shared by both lists, so its entries still have the visibility set for
            // the list used last; they must be set again before they are counted.
            PosaDretsLlista(l);
            bool alguna = false;
            for (QAction* a : PopupStatus->actions())
                alguna = alguna || a->isVisible();
            if (!alguna)
                return;
            // The point arrives in the coordinates of the list's viewport, hence the mapping from
            // there. exec gives null when the menu is closed without a choice, and then nothing is
            // written.
            if (QAction* a = PopupStatus->exec(l->viewport()->mapToGlobal(p)))
                PosaItemStatus(l, a->data().toString());
        });
        connect(l, &QListWidget::itemDoubleClicked, this, [this, l](QListWidgetItem* it) {
            const int i = l->row(it);
            if (OnObreTasca && i >= 0 && i < l->Entrades.size())
                OnObreTasca(l->Entrades[i].DBKey, ObteUsuario_DeItem(l->Entrades[i]));
        });
        // Brings the lists' key presses to this object's eventFilter, which handles Delete.
        l->installEventFilter(this);
    }
    // A day chosen in the calendar: on the week and month pages it opens on the day page.
    connect(Calendari, &QCalendarWidget::clicked, this, [this](const QDate& d) {
        QWidget* actual = fPagines->currentWidget();
        const QString nom = actual ? actual->objectName() : QString();
        QWidget* diaria = fPagines->findChild<QWidget*>(QStringLiteral("ListaDiaria"));
        if (diaria && (nom == QStringLiteral("ListaSemanal") || nom == QStringLiteral("ListaMensual"))) {
            // The date is set before the page is changed, since the change of tab runs Recarrega
            // at once and that reads fData. In the opposite order the day page would load the old
            // date first.
            fData = DataDinsLimits(d);
            fPagines->setCurrentWidget(diaria);
            // The tab change has already reloaded everything. If the page did not become the
            // current one, the code goes on to FixaData and the date is applied to the page that
            // is shown.
            if (fPagines->currentWidget() == diaria)
                return;
        }
        FixaData(d);
    });
    connect(Calendari, &QCalendarWidget::currentPageChanged, this, [this](int a, int m) {
        // Set while this class itself moves the calendar. Recarrega loads the marks right after
        // moving it, so answering here as well would query the same month twice.
        if (fMovent)
            return;
        // The user has turned the calendar to another month: only the marks change, while the date
        // and the planners stay as they are.
        Marques = CarregaMarquesMesCRM(fStore.Connexio(), UsuariLlistes(), QDate(a, m, 1));
        PintaMarquesCalendari();
    });
    // The object names given to the pages are the keys by which Recarrega, Mou and the page tests
    // tell them apart; the titles are only shown. Renaming one here means changing those
    // comparisons too.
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
    // Connected after the pages are added: a tab widget announces the first tab as current when it
    // is added, and with an earlier connection that would run a reload in the middle of this
    // constructor.
    connect(fPagines, &QTabWidget::currentChanged, this, [this] { Recarrega(); });
}

tKDPaginesAgenda::~tKDPaginesAgenda() = default;

// Builds one page: the button bar, the planner beside an empty column, and an empty place below.
// Recarrega finds the places by the names "Dreta" and "Baix", and the constructor finds the bar by
// "Barra", so these names must stay the same. With parScroll the planner has to be a
// tZ72DBPlanner, because it is cast to one without a check.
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
    // Collected so that Recarrega can write the date text on the pages' labels without looking for
    // them.
    fEtiquetes << etiqueta;
    barra->addWidget(anterior);
    barra->addWidget(avui);
    barra->addWidget(seguent);
    barra->addWidget(etiqueta, 1);
    v->addLayout(barra);
    // The planner and the side column share the page through a splitter.
    auto* cos = new QSplitter(Qt::Horizontal, pagina);
    cos->setObjectName(QStringLiteral("SplitterVert"));
    cos->setChildrenCollapsible(false);
    if (parScroll) {
        auto* s = new QScrollArea(pagina);
        s->setWidgetResizable(true);
        s->setWidget(parPlanner);
        // The titles follow the scrolled top: a scroll repaints the whole planner.
        connect(s->verticalScrollBar(), &QScrollBar::valueChanged, parPlanner, qOverload<>(&QWidget::update));
        // The arrows for items hidden above and below the rows shown stay over the scroll
        // area's view, in the side bar; clicks go through them to the planner.
        auto* pl = static_cast<tZ72DBPlanner*>(parPlanner);
        // The labels are children of the viewport, not of the planner, so they stay in place while
        // the rows scroll. They are created after setWidget, which puts them above the planner in
        // the stacking order.
        tIndicadorsOcults ind{pl, new QLabel(s->viewport()), new QLabel(s->viewport())};
        ind.Amunt->setObjectName(QStringLiteral("DBPlanner_PanelImageNVITop"));
        ind.Avall->setObjectName(QStringLiteral("DBPlanner_PanelImageNVIBottom"));
        for (QLabel* l : {ind.Amunt, ind.Avall}) {
            l->setPixmap(FletxaItemsOcults(l == ind.Amunt));
            l->setFixedSize(l->pixmap().size());
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->hide();
        }
        fIndicadors << ind;
        // A view made taller or shorter changes what is hidden without moving the planner.
        connect(s->verticalScrollBar(), &QScrollBar::rangeChanged, pl, [pl] { pl->ComprovaItemsOcults(); });
        cos->addWidget(s);
    } else {
        cos->addWidget(parPlanner);
    }
    // The side calendar's place on this page.
    auto* columna = new QWidget(cos);
    auto* dreta = new QVBoxLayout(columna);
    dreta->setObjectName(QStringLiteral("Dreta"));
    dreta->setContentsMargins(0, 0, 0, 0);
    cos->addWidget(columna);
    // Extra width goes to the planner; the side column keeps its own when the window grows.
    cos->setStretchFactor(0, 1);
    cos->setStretchFactor(1, 0);
    v->addWidget(cos, 1);
    // The legend's place on this page.
    auto* baix = new QVBoxLayout;
    baix->setObjectName(QStringLiteral("Baix"));
    v->addLayout(baix);
    connect(anterior, &QPushButton::clicked, this, [this] { Mou(-1); });
    connect(seguent, &QPushButton::clicked, this, [this] { Mou(1); });
    // Goes to the user's working date and falls back on the computer's date when that one is not
    // valid.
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

// Moves the date by one step of the page shown: a month, a week, or a day on the other pages. A
// month step follows QDate, so 31 January goes to the last day of February, and the next step goes
// to that same day in March, not back to the 31st.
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
    // The test above differs from the clamping in FixaData: a step over the limit is dropped
    // whole. With a last day of 31 December, a week forward from the 28th leaves the date on the
    // 28th.
    FixaData(nova);
}

// Shifts the first day of the week page without touching the date. The shifts add up: with an
// offset of 2 and parDies 1, the page starts three days after the start of the date's week. False
// means that the new first day would pass a limit and nothing was changed.
bool tKDPaginesAgenda::DesplacaIniciSetmana(int parDies)
{
    const QDate inici = DonaIniciSetmanaCRM(fData).addDays(DesplacamentSetmana + parDies);
    if ((fMinima.isValid() && inici < fMinima) || (fMaxima.isValid() && inici > fMaxima))
        return false;
    DesplacamentSetmana += parDies;
    Recarrega();
    return true;
}

// Changes whose marks and lists stand beside the other users' columns. It does nothing when
// another page is shown, when the user has no column, or when that user is already the active one;
// the result tells whether anything changed.
bool tKDPaginesAgenda::FixaUsuariActiuAltres(const QString& parUsuari)
{
    if (!EsPaginaAltresUsuaris() || !LlistaActiusUsuarisL.contains(parUsuari) || UsuariLlistes() == parUsuari)
        return false;
    // Set before the loads below, because they ask UsuariLlistes whom to read. The planner's items
    // do not depend on the active user, so it is only repainted, not read again.
    UsuariActiuAltres = parUsuari;
    PlannerAltresUsuaris->UsuariMarcat = parUsuari;
    PlannerAltresUsuaris->update();
    CarregaMarquesMes();
    SinAsignar_Carrega();
    Pendientes_Carrega();
    return true;
}

// Null for a planner that has no arrows, such as one added to its page without a scroll area.
QLabel* tKDPaginesAgenda::IndicadorItemsOcults(const tZ72DBPlanner* parPlanner, bool parAmunt) const
{
    for (const tIndicadorsOcults& i : fIndicadors)
        if (i.Planner == parPlanner)
            return parAmunt ? i.Amunt : i.Avall;
    return nullptr;
}

// The fiscal-year rule is applied first and the calendar's limits after it, so the limits have the
// last word. An invalid limit counts as no limit.
QDate tKDPaginesAgenda::DataDinsLimits(const QDate& parData) const
{
    QDate d = LimitaDataExerciciCRM(parData, Exercici);
    if (fMinima.isValid() && d < fMinima)
        d = fMinima;
    if (fMaxima.isValid() && d > fMaxima)
        d = fMaxima;
    return d;
}

// The way to go to a date: it is brought inside the limits and everything is read again, even when
// the date is the same as before.
void tKDPaginesAgenda::FixaData(const QDate& parData)
{
    fData = DataDinsLimits(parData);
    Recarrega();
}

// Reads the user list and derives the range of dates the agenda may show. It ends in a reload when
// there is a fiscal year, and returns before it when there is none.
void tKDPaginesAgenda::CarregaUsuaris()
{
    tZ72DadesDeThread& t = fStore.Thread();
    LlistaTotsUsuarisL.clear();
    LlistaTotsUsuarisNom.clear();
    dal::Query q(t.ConnexioComu(), QStringLiteral("SELECT U_CODIGO, U_NOMBRE FROM USUARIOS ORDER BY U_CODIGO"));
    if (q.Open())
        for (; !q.Eof(); q.Next()) {
            // Codes and names are added in pairs, so an index in one list is valid in the other;
            // TitolColumnaUsuariCRM receives both for the column titles. If the query does not
            // open, both stay empty and UsuarisVisibles falls back on the current user.
            LlistaTotsUsuarisL << q.Value(0).toString().trimmed();
            LlistaTotsUsuarisNom << q.Value(1).toString().trimmed();
        }
    q.Close();
    t.ConnexioComu().Commit();
    Exercici = t.ValorINI(QStringLiteral("I_EJERCIC")).toInt();
    // A missing, zero or unreadable year leaves the agenda without limits: both dates become
    // invalid, which the other methods take as no limit, and the calendar gets a wide fixed range.
    if (Exercici <= 0) {
        fMinima = fMaxima = QDate();
        Calendari->setDateRange(QDate(1900, 1, 1), QDate(2199, 12, 31));
        return;
    }
    const QDate estandard(Exercici - 1, 1, 1);
    QDate minima = estandard;
    for (const QString& u : LlistaTotsUsuarisL) {
        // Starts from the standard date for each user, so that one user's result is not carried
        // over to the next.
        QDate m = estandard;
        fStore.BuscaDataMinimaUsuaris(u, m, estandard);
        if (m < minima)
            minima = m;
    }
    // The range runs over whole years. With fiscal year 2024 the standard start is 1 January 2023;
    // if one user's earliest date is 10 May 2021, the range becomes 1 January 2021 to 31 December
    // 2025.
    fMinima = QDate(minima.year(), 1, 1);
    fMaxima = QDate(Exercici + 1, 12, 31);
    // A new range can force the calendar to another month, which would load marks before the date
    // itself has been adjusted.
    fMovent = true;
    Calendari->setDateRange(fMinima, fMaxima);
    fMovent = false;
    // Brings the date inside the new limits and reloads with the users just read.
    FixaData(fData);
}

// Applies a new task filter to the legend, the notice label and the data read. An equivalent
// filter returns false and costs no reload.
bool tKDPaginesAgenda::SetFiltreTasques(const QString& parFiltre)
{
    if (MateixFiltreTasquesCRM(parFiltre, fFiltreTasques))
        return false;
    fFiltreTasques = parFiltre;
    PanellFiltratTasques->setVisible(!fFiltreTasques.isEmpty());
    TipusTarea->Disposa(fDefinibles, fNomsDefinibles, fFiltreTasques);
    // Until a page has taken the legend in it has no parent, and making it visible then would open
    // it as a window of its own. Recarrega decides its visibility when it places it.
    if (TipusTarea->parentWidget())
        TipusTarea->setVisible(!TipusTarea->TotesFiltrades());
    Recarrega();
    return true;
}

void tKDPaginesAgenda::CarregaMarquesMes()
{
    const QDate mes = fData.isValid() ? fData : QDate::currentDate();
    // On the other-users page the marks are the active user's.
    Marques = CarregaMarquesMesCRM(fStore.Connexio(), UsuariLlistes(), mes);
    PintaMarquesCalendari();
}

// Paints the marks on the month the calendar shows, which need not be the month of fData after the
// user has turned it. Marques must already hold the marks of the month shown.
void tKDPaginesAgenda::PintaMarquesCalendari()
{
    // A null date makes the calendar drop all its day formats, so marks from an earlier month or
    // user do not remain.
    Calendari->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat marca;
    marca.setFontWeight(QFont::Bold);
    marca.setBackground(QColor(0xFF, 0xE0, 0xA0));
    const QDate primer(Calendari->yearShown(), Calendari->monthShown(), 1);
    // The grid also shows days of the neighbouring months, so the loop goes beyond the month: for
    // May 2024 it runs from 24 April to 14 June.
    for (QDate d = primer.addDays(-7); d < primer.addMonths(1).addDays(14); d = d.addDays(1))
        if (DiaMarcatCRM(Marques, d))
            Calendari->setDateTextFormat(d, marca);
}

// Sets the row height of a planner. A positive EscalaAgenda is used as it is; otherwise the height
// is worked out from the room in the scroll area and the working hours of the columns. A planner
// outside a scroll area keeps its height.
void tKDPaginesAgenda::AjustaEscalaAgenda(tZ72DBPlanner* parPlanner, const QList<tKDHorariDiaCRM>& parHoraris)
{
    for (QWidget* w = parPlanner->parentWidget(); w; w = w->parentWidget())
        if (auto* s = qobject_cast<QScrollArea*>(w)) {
            const int disponible = s->viewport()->height() - 22 + 1;
            parPlanner->FixaAltFranja(EscalaAgenda > 0 ? EscalaAgenda : AltFilaAgendaCRM(disponible, parHoraris));
            return;
        }
}

// Notes the change counters as they are after a load, as the base for ComprovaCanvis. The list of
// counters has the order of LlistaActiusUsuarisL; on the pages of the user's own agenda that list
// is empty and only the own counter is read.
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

// Tells whether agendas on screen have changed since the last load, by comparing counters instead
// of reading the tasks. On the other-users page there is one counter per visible user. The new
// values are not kept here; a reload takes them over through AnotaContadors.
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

// Colours the columns by whether their tasks may be changed by the current user. It reads the
// planner's context, mode and columns, so it has to run after Context and FixaDies or FixaUsuaris;
// earlier it would judge the previous columns.
void tKDPaginesAgenda::PintaPosicionsUsuaris(tZ72DBPlanner* parPlanner)
{
    const tKDContextItems& c = parPlanner->Context;
    tKDDretsAgendaCRM drets;
    drets.TotalAgenda = c.DretTotalAgenda;
    drets.TotalAltres = c.DretTotalAltresUsuaris;
    const bool altres = parPlanner->Mode() == tModePlanner::Usuaris;
    for (int pos = 0; pos < parPlanner->Posicions(); ++pos) {
        const bool modificable = DretAgendaCRM(drets, altres, parPlanner->DBPlanner_UsuariActiu(pos), c.UsuariActual, false);
        const tKDColorsColumnaCRM colors =
            ColorsColumnaAgendaCRM(modificable, tZ72DBPlanner::ColorNoActiu, tZ72DBPlanner::ColorActiu);
        parPlanner->FixaColorsPosicio(pos, colors.NoActiu, colors.Actiu);
    }
}

// The rights are asked for again on each call, so items and columns are judged by the levels in
// force at the time of the load.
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

// Users with a column on the other-users page: the saved choice is applied to the full list, and
// then those whose tasks the current user may not see are left out. Before the users are loaded
// the full list is just the current user.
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

// Reads the tasks of one page through the store's query and converts each row with the context
// given, which has to be the one of the planner that receives them. The own-agenda pages pass no
// users.
QList<tKDPlannerItem> tKDPaginesAgenda::Items(tCRMTipusPlanner parTipus, const QDate& parData,
                                              const QStringList& parUsuaris, const tKDContextItems& parContext)
{
    QList<tKDPlannerItem> r;
    const QString jo = fStore.Thread().LUsuari().trimmed();
    // A query that does not open gives an empty list, so the planner is shown without items
    // instead of keeping those of another date.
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

// Brings the shown page in line with the date, filter, users and rights. It does nothing on tabs
// that are not planner pages; their turn comes with the next tab change. Within a branch the order
// is context, columns, colours, hours, row height and items, as each step uses what the earlier
// ones have set.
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
        // Adding the panel to this layout gives it a new parent and so takes it away from the page
        // it was on. Qt hides a widget when its parent changes, hence the explicit show.
        dreta->addWidget(PanelCalendari);
        PanelCalendari->show();
    }
    if (auto* baix = actual->findChild<QVBoxLayout*>(QStringLiteral("Baix")); baix && TipusTarea->parentWidget() != actual) {
        baix->addWidget(TipusTarea);
        TipusTarea->setVisible(!TipusTarea->TotesFiltrades());
    }
    // Emptied for every page and filled again only for the other users. UsuariLlistes and
    // AnotaContadors read it further down, so columns from an earlier page must not linger.
    LlistaActiusUsuarisL.clear();
    if (nom == QStringLiteral("ListaDiaria")) {
        PlannerDia->Context = Context(false);
        PlannerDia->FixaDies(fData, 1);
        PintaPosicionsUsuaris(PlannerDia);
        PlannerDia->FixaHoraris({DonaHorariDiaCRM(t, fData)});
        AjustaEscalaAgenda(PlannerDia, {DonaHorariDiaCRM(t, fData)});
        PlannerDia->FixaItems(Items(tDiario, fData, {}, PlannerDia->Context));
        text = es.toString(fData, QStringLiteral("dddd d 'de' MMMM 'de' yyyy"));
        // The day's title is its long date.
        QString titol = es.toString(fData, QStringLiteral("dddd, d MMMM yyyy"));
        // Qt writes Spanish day names in lower case, so the first letter is raised: "lunes, 3
        // marzo 2025" becomes "Lunes, 3 marzo 2025".
        PlannerDia->Titols = {titol.left(1).toUpper() + titol.mid(1)};
    } else if (nom == QStringLiteral("ListaSemanal")) {
        // The first day shown, which is not the start of the week once an offset is set. Columns,
        // hours, query and titles all start from it, so they stay on the same days.
        const QDate dilluns = DonaIniciSetmanaCRM(fData).addDays(DesplacamentSetmana);
        const int dies = DonaDiesSetmanaCRM(t);
        PlannerSetmana->Context = Context(false);
        PlannerSetmana->FixaDies(dilluns, dies);
        PintaPosicionsUsuaris(PlannerSetmana);
        QList<tKDHorariDiaCRM> h;
        for (int d = 0; d < dies; ++d)
            h << DonaHorariDiaCRM(t, dilluns.addDays(d));
        PlannerSetmana->FixaHoraris(h);
        AjustaEscalaAgenda(PlannerSetmana, h);
        PlannerSetmana->FixaItems(Items(tSemanal, dilluns, {}, PlannerSetmana->Context));
        // Each day's title: its weekday and its day of the month.
        PlannerSetmana->Titols.clear();
        for (int d = 0; d < dies; ++d) {
            const QString nom = es.dayName(dilluns.addDays(d).dayOfWeek(), QLocale::LongFormat);
            PlannerSetmana->Titols << nom.left(1).toUpper() + nom.mid(1) + u' ' + QString::number(dilluns.addDays(d).day());
        }
        // The number is the ISO week of the first day shown, so a week that starts on 30 December
        // 2024 is number 1.
        text = QStringLiteral("Semana %1: %2 - %3")
                   .arg(dilluns.weekNumber())
                   .arg(es.toString(dilluns, QStringLiteral("d MMM")), es.toString(dilluns.addDays(dies - 1), QStringLiteral("d MMM yyyy")));
    } else if (nom == QStringLiteral("OtrosUsuarios")) {
        const QStringList usuaris = UsuarisVisibles();
        // Has to be set before UsuariLlistes is asked on the next line: that one accepts the
        // active user only if he is in this list.
        LlistaActiusUsuarisL = usuaris;
        PlannerAltresUsuaris->UsuariMarcat = UsuariLlistes();
        PlannerAltresUsuaris->Context = Context(true);
        PlannerAltresUsuaris->FixaUsuaris(fData, usuaris);
        PintaPosicionsUsuaris(PlannerAltresUsuaris);
        PlannerAltresUsuaris->Titols.clear();
        for (const QString& u : usuaris)
            PlannerAltresUsuaris->Titols << TitolColumnaUsuariCRM(u, LlistaTotsUsuarisL, LlistaTotsUsuarisNom, int(usuaris.size()));
        // The columns are users and share one day, so the hours of that day are repeated once per
        // column.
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
    // Selecting the date can turn the calendar to another month. The guard keeps that signal from
    // loading marks, since CarregaMarquesMes does it just below, once the calendar already shows
    // the right month.
    fMovent = true;
    Calendari->setSelectedDate(fData);
    fMovent = false;
    CarregaMarquesMes();
    SinAsignar_Carrega();
    Pendientes_Carrega();
    // Comes after the reads and after the program's own writes, so the poll does not take a change
    // made here for somebody else's.
    AnotaContadors();
    // The day planners open on the morning; reading the same page and days again (after a
    // write, a poll, a filter) keeps the rows the user scrolled to.
    tZ72DBPlanner* mostrat = nom == QStringLiteral("ListaSemanal") ? PlannerSetmana
                             : nom == QStringLiteral("OtrosUsuarios") ? PlannerAltresUsuaris
                             : nom == QStringLiteral("ListaDiaria")   ? PlannerDia
                                                                      : nullptr;
    // Page name and first day identify the view, as in "ListaSemanal|2025-03-03". The month page
    // gives an empty text, which clears the remembered view; coming back to a day planner from it
    // scrolls to the morning again.
    const QString vista = mostrat ? nom + u'|' + mostrat->LlegeixDay().toString(Qt::ISODate) : QString();
    if (vista == fVistaDesplacada)
        return;
    // Forgotten until the scroll has worked, so a failed attempt is repeated by the next reload.
    fVistaDesplacada.clear();
    for (tZ72DBPlanner* pl : {PlannerDia, PlannerSetmana, PlannerAltresUsuaris})
        if (pl->isVisibleTo(actual))
            for (QWidget* w = pl->parentWidget(); w; w = w->parentWidget())
                if (auto* s = qobject_cast<QScrollArea*>(w)) {
                    QScrollBar* barra = s->verticalScrollBar();
                    // Leaves 24 pixels above the eight o'clock row: with that row at 400 the bar
                    // goes to 376.
                    const int mati = pl->Punt(0, QTime(8, 0)).y() - 24;
                    barra->setValue(mati);
                    // Before the view is laid out the bar cannot reach the morning: tried again.
                    if (barra->value() == mati)
                        fVistaDesplacada = vista;
                    break;
                }
}

// Asks for a file and writes the month view's items to it as a sheet named after the month. A
// cancelled dialog changes nothing, and a file that was written gives no message; the messages are
// for a month without tasks and for an error.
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

// Whose marks and lists are shown beside the planner. The active user counts only on the
// other-users page and while he still has a column there; in the other cases it is the current
// user, for instance after a filter has removed that column.
QString tKDPaginesAgenda::UsuariLlistes() const
{
    if (EsPaginaAltresUsuaris() && LlistaActiusUsuarisL.contains(UsuariActiuAltres))
        return UsuariActiuAltres;
    return fStore.Thread().LUsuari().trimmed();
}

void tKDPaginesAgenda::SinAsignar_Carrega()
{
    SinAsignar->Entrades = CarregaSenseAssignarCRM(fStore, Context(EsPaginaAltresUsuaris()), UsuariLlistes(), fFiltreTasques);
    SinAsignar->Mostra();
}

void tKDPaginesAgenda::Pendientes_Carrega()
{
    // The limit is the user's working date, not the date shown, so moving through the agenda does
    // not change which tasks are pending. The title and the query use the same date.
    QDate treball = fStore.Thread().DataUsuari().date();
    if (!treball.isValid())
        treball = QDate::currentDate();
    PanelPendientesTitulo->setText(TextIdiomaOReserva(TextTitolPendentsCRM, QStringLiteral("Pendientes anteriores al"))
                                   + u' ' + treball.toString(QStringLiteral("dd/MM/yy")));
    Pendientes->Entrades = CarregaPendentsCRM(fStore, Context(EsPaginaAltresUsuaris()), UsuariLlistes(), treball, fFiltreTasques);
    Pendientes->Mostra();
}

// Writes a status letter on the selected entry of a list. False means that nothing was selected or
// that the write failed; the user is told only of the failure, and the list is then left as it
// was.
bool tKDPaginesAgenda::PosaItemStatus(tKDLlistaEsperaCRM* parLlista, const QString& parStatus)
{
    const int i = parLlista->Seleccionat();
    if (i < 0)
        return false;
    const QString numero = parLlista->Entrades[i].DBKey;
    switch (PosaStatusEntradaCRM(fStore, Context(EsPaginaAltresUsuaris()), parLlista->Entrades, i, parStatus)) {
    case tKDResultatLlistaCRM::SenseEntrada:
        return false;
    case tKDResultatLlistaCRM::Error:
        Avisa(TextErrorGravarTascaCRM);
        return false;
    case tKDResultatLlistaCRM::Fet:
        break;
    }
    // The list is redrawn from its own entries at once, as Recarrega returns early on a tab that
    // is not a planner page.
    parLlista->Mostra();
    // The planners and the calendar show the new status; the own change is not a reload for the poll.
    Recarrega();
    return true;
}

// Adjusts dragging, cursor, menu entries and background of a list to what the user may do with it.
// Without the right no menu entry stays visible, and the right-click handler then opens no menu.
void tKDPaginesAgenda::PosaDretsLlista(tKDLlistaEsperaCRM* parLlista)
{
    if (!parLlista)
        return;
    // Without a callback the list counts as permitted.
    const bool permes = !OnDretLlista || OnDretLlista(parLlista);
    parLlista->setDragEnabled(permes);
    parLlista->viewport()->setCursor(permes ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const bool senseAssignar = parLlista == SinAsignar;
    for (QAction* a : PopupStatus->actions()) {
        const QString lletra = a->data().toString();
        // Done and cancelled are not offered for unassigned tasks. With the right, that list shows
        // the two pending entries, while the pending list shows all four.
        const bool tancat = lletra == u"R" || lletra == u"A";
        a->setVisible(permes && !(senseAssignar && tancat));
    }
    QPalette pal = parLlista->palette();
    pal.setColor(QPalette::Base, permes ? QApplication::palette(parLlista).color(QPalette::Base)
                                        : QColorDeTColor(TColor(GLOB().InactiuFonsColor)));
    parLlista->setPalette(pal);
}

// Deletes the selected entry after a question whose default answer is no. Any answer other than
// yes, closing the box included, leaves the task alone. False also covers a missing selection and
// a failed delete, and the failure is reported to the user.
bool tKDPaginesAgenda::EsborraEntrada(tKDLlistaEsperaCRM* parLlista)
{
    const int i = parLlista->Seleccionat();
    if (i < 0)
        return false;
    if (MostraMissatge(TextIdiomaOReserva(37040, QString::fromUtf8("¿Borrar la tarea?")), mtWarning, mbYes | mbNo, 0,
                       TextIdiomaOReserva(TextTitolAgendaCRM, QStringLiteral("Agenda")), bdNo)
        != mrYes)
        return false;
    switch (EsborraEntradaCRM(fStore, parLlista->Entrades, i)) {
    case tKDResultatLlistaCRM::SenseEntrada:
        return false;
    case tKDResultatLlistaCRM::Error:
        Avisa(TextErrorEsborrarTascaCRM);
        return false;
    case tKDResultatLlistaCRM::Fet:
        break;
    }
    parLlista->Mostra();
    // The deleted task may also have stood on a planner or marked a day in the calendar, so both
    // are read again.
    Recarrega();
    return true;
}

bool tKDPaginesAgenda::eventFilter(QObject* watched, QEvent* e)
{
    auto* l = qobject_cast<tKDLlistaEsperaCRM*>(watched);
    if (l && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete) {
        EsborraEntrada(l);
        // The key is taken even when nothing was deleted, so the list does not handle it a second
        // time.
        return true;
    }
    return QObject::eventFilter(watched, e);
}
