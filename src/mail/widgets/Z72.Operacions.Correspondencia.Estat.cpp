/*
 * Shows the SPOOLER table as a coloured grid with an optional detail panel beside it, and holds
 * the process that deletes old sendings. The button handlers take the id and state of the current
 * row from the grid, act on the row through helpers over the grid's connection, and then refresh
 * the grid where rows may have changed. RefrescaBotons passes each change of row or state on to
 * the window. The deletion process is created by class, so the page lends it its connection
 * through a static pointer that is set just before the run and cleared right after.
 */
#include "Z72.Operacions.Correspondencia.Estat.h"

#include "Z72.Controls.DBGrid.h"
#include "Z72.Controls.EditorRTF.h"
#include "Z72.Controls.Idioma.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Data.h"
#include "Z72.Core.Glob.h"
#include "Z72.Correu.DetallCorrespondencia.h"
#include "Z72.Correu.EditAdjunts.h"
#include "Z72.Correu.ProcessadorSpooler.h"
#include "Z72.Correu.Spooler.h"
#include "Z72.EditorRTF.Document.h"
#include "Z72.EditorRTF.Impressio.h"
#include "Z72.Controls.InfoImpre.h"
#include "Z72.Defs.Impressores.h"
#include "Z72.Finestres.BuscaDBGrid.h"
#include "Z72.Finestres.Dlg.h"
#include "Z72.Finestres.Tractament.h"
#include "Z72.Operacions.Correspondencia.Estat_B.h"
#include "Z72.Operacions.Correspondencia.LlistaEnviaments.h"
#include "Z72.Finestres.Llistat.h"
#include "Z72.Operacions.Correspondencia.Textos.h"
#include "Z72.Operacions.Correspondencia.h"
#include "Z72.Util.Dates.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

QString T(int parId, const char* parReserva) { return TextIdiomaOReserva(parId, QString::fromUtf8(parReserva)); }

// Null while the global object does not exist, so callers test the result before they use it.
tZ72DadesDeThread* Context() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }

// The position in this array is the grid's column number, and the rest of the page uses those
// numbers directly: 0 is the raw state, 2 the raw date and time, 9 the raw subject and 10 the id.
// The names with an asterisk that are shown (1, 4 and 8) get their text from OnCalculaCamps.
// Moving an entry means changing every one of those numbers.
const char* const kCamps[] = {"S_ESTADO",  "*S_ESTADO", "S_DIAHORA", "S_DIAHORAO", "*S_DIAHORAO", "S_RPERSONA",
                              "S_DADDR",   "S_DEMPRESA", "*S_ASUNTO", "S_ASUNTO",   "S_ID"};

bool EsSupervisor() { return ExisteixGLOB() && GLOB().EsSupervisor(); }

// Reads a date typed with a two or four digit year; the result is invalid when neither form fits.
QDate DataCurta(const QString& parText)
{
    const QString s = parText.trimmed();
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yy"));
    if (!d.isValid())
        d = QDate::fromString(s, QStringLiteral("dd/MM/yyyy"));
    // Qt places a two digit year in the 1900s, so years before 1950 are moved on a century:
    // "05/03/24" is read as 1924 and becomes 2024, while "05/03/60" stays 1960.
    if (d.isValid() && d.year() < 1950)
        d = d.addYears(100);
    return d;
}

}  // namespace

// ---- Deletion of old sendings ----

tZ72CorrespondenciaEsborrar::tZ72CorrespondenciaEsborrar(QObject* aOwner) : tZ72TrarDef(aOwner) {}

tZ72LisrDefArrayObjecteFormulari tZ72CorrespondenciaEsborrar::DefineixPreguntes(tZ72DadesDeThread*)
{
    tZ72DialegDefObjecteFormulari titol;
    titol.Tipus = tZ72DialegDefTipusObjecteTitol;
    titol.Tag = 4875;
    titol.Color = 0x00EA7500;
    tZ72DialegDefObjecteFormulari marc;
    marc.Tipus = tZ72DialegDefTipusObjecteMarc;
    marc.LiniesDinsMarc = 1;
    tZ72DialegDefObjecteFormulari limit;
    limit.Tipus = tZ72DialegDefTipusObjecteEdit;
    limit.Name = QStringLiteral("Fecha_Limite");
    limit.Tag = 4876;
    limit.TipusEdit = tData;
    // An empty answer is allowed and means that there is no date limit; the suggested value is
    // sixty days before today.
    limit.AdmetBuit = true;
    limit.ValorPredefinit = FormataDataCurta(QDate::currentDate().addDays(-60));
    return {titol, marc, limit};
}

// Works in passes: a bad date or a missing confirmation returns rp_ContinuaPreguntes with the
// dialog to show, and the deletion is reached only when the options come back with the
// confirmation in them.
void tZ72CorrespondenciaEsborrar::ExecutaProces(tZ72ParemetresProces& parParametres)
{
    tZ72Opcions& o = parParametres.Opcions;
    const QString text = o.fBuscaValorOpcio(QStringLiteral("Fecha_Limite")).toString().trimmed();
    const QDate limit = DataCurta(text);
    // An invalid date stands for "no limit" further down, so text that cannot be read has to stop
    // here. "31/02/25" fails both formats; if it went on, it would count as no limit instead of a
    // mistyped one.
    if (!text.isEmpty() && !limit.isValid()) {
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = 100;
        parParametres.DialegDescripcio = 95430;
        parParametres.ControlAEnfocar = QStringLiteral("Fecha_Limite");
        return;
    }
    // The answer is compared trimmed and in lower case, so "mrOk" counts as well. Anything else,
    // including no answer yet, brings up the question, whose wording depends on whether there is a
    // limit.
    if (o.fBuscaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}")).toString().trimmed().toLower() !=
        QLatin1String("mrok")) {
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = 900;
        parParametres.DialegBotons = mbOK | mbCancel;
        parParametres.DialegDescripcio =
            limit.isValid() ? T(4877, "Se borrarán los envíos enviados y cancelados anteriores al %s.")
                                  .replace(QStringLiteral("%s"), FormataDataCurta(limit))
                            : T(4878, "Se borrarán todos los envíos enviados y cancelados.");
        return;
    }
    // A connection lent through the static pointer goes first; otherwise the correspondence
    // database of the given thread, or of the main one, is opened.
    dal::Connection* c = Connexio;
    tZ72DadesDeThread* ctx = parParametres.Thread ? parParametres.Thread : Context();
    if (!c && ctx && ctx->ObraBDCorrespondencia())
        c = &ctx->ConnexioCorrespondencia();
    QString error;
    // Without a connection the deletion is not tried and the same message appears with no detail
    // after it. The scope taken from the context restricts whose sendings are deleted.
    if (!c || !EsborraEnviamentsAntics(*c, AbastEnviamentsUsuari(ctx), limit, &error)) {
        // A failed deletion is reported and never ends as done.
        parParametres.Resultat = rp_ContinuaPreguntes;
        parParametres.DialegTitol = 100;
        parParametres.DialegDescripcio =
            T(95431, "No se han podido borrar los envíos:") + QStringLiteral("\n") + error;
        return;
    }
    parParametres.Resultat = rp_Ok;
}

// ---- The page ----

tZ72PaginaEstatCorrespondencia::tZ72PaginaEstatCorrespondencia(TZ72Correspondencia* parFinestra, QWidget* parPare)
    : QWidget(parPare), fFinestra(parFinestra)
{
    setObjectName(QStringLiteral("PanelEstat"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    SplitterDetallEstat = new QSplitter(Qt::Horizontal, this);
    SplitterDetallEstat->setObjectName(QStringLiteral("SplitterDetallEstat"));
    ReixaEstado = new tZ72DBGrid(SplitterDetallEstat);
    ReixaEstado->setObjectName(QStringLiteral("ReixaEstado"));
    PanelDetallEstat = new QWidget(SplitterDetallEstat);
    PanelDetallEstat->setObjectName(QStringLiteral("PanelDetallEstat"));
    auto* vd = new QVBoxLayout(PanelDetallEstat);
    vd->setContentsMargins(0, 0, 0, 0);
    Detall = new TZ72DetallCorrespondencia(PanelDetallEstat);
    vd->addWidget(Detall);
    // The detail starts hidden and loads nothing until CommutaDetall shows it.
    PanelDetallEstat->hide();
    SplitterDetallEstat->setStretchFactor(0, 1);
    v->addWidget(SplitterDetallEstat, 1);

    // Without a context or an open database the grid gets no connection here, which is why the
    // handlers test Connexio() before they use it.
    tZ72DadesDeThread* ctx = Context();
    if (ctx && ctx->ObraBDCorrespondencia())
        ReixaEstado->SetConnection(&ctx->ConnexioCorrespondencia());
    ReixaEstado->SetNomTaula(QStringLiteral("SPOOLER"));
    ReixaEstado->SetKeyFieldNames(QStringLiteral("S_ID"));
    // Must equal the number of entries in kCamps.
    ReixaEstado->SetColCount(11);
    ReixaEstado->SetOpcions(todbGrid_CursorLineaEntera | todbGrid_PermetOrdenarColumnes |
                            todbGrid_PermetCanviarTamanyColumnes);
    ReixaEstado->OnObtePropietatsDBCelda = [](QObject*, tZ72GridPropietatsCelda& p, int col, const QVariantList&,
                                              const QVariantList& valors) {
        // Keeps the index inside the eleven entries of kCamps whatever column the grid asks for.
        const int c = std::clamp(col, 0, 10);
        p.CampTaula = QString::fromLatin1(kCamps[c]);
        p.Tipus = tCaracter;
        p.Longitud = 10;
        p.Decimals = 0;
        p.Editable = false;
        // The raw columns stay hidden but are still part of the row: the colour, the calculated
        // texts, EstatActual and IDActual read their values from there.
        p.Visible = c == 1 || c == 4 || c == 5 || c == 7 || c == 8;
        p.Ordenable = tZ72Co_Si;
        switch (c) {
        case 1: p.TitolNumIdioma = 922; p.TitolText = T(922, "Estado"); break;
        case 4: p.TitolNumIdioma = 923; p.TitolText = T(923, "Fecha y hora"); p.Longitud = 17; break;
        case 5: p.TitolNumIdioma = 924; p.TitolText = T(924, "Remitente"); break;
        case 7: p.TitolNumIdioma = 925; p.TitolText = T(925, "Destinatario"); p.Longitud = 40; break;
        case 8: p.TitolNumIdioma = 926; p.TitolText = T(926, "Asunto"); p.AmpladaAutomatica = true; break;
        default: break;
        }
        // Value 0 is the raw state, and it colours every cell of the row alike. A null state
        // leaves the grid's own colour.
        if (valors.size() > 0 && !valors.at(0).isNull()) {
            const quint32 inactiu = ExisteixGLOB() ? GLOB().InactiuFonsColor : 0x00E1FFFF;
            p.ColorFons = DonaColorSegonsEstat(valors.at(0).toString(), inactiu);
        }
    };
    // Each shown column takes its text from a hidden raw one: 1 from 0, 4 from 2 and 8 from 9. The
    // other columns keep the text they came with.
    ReixaEstado->OnCalculaCamps = [](tZ72DBGrid*, int col, const QVariantList& v, QString& text) {
        if (col == 1)
            text = TextEstatReixa(v.value(0).toString());
        else if (col == 4)
            text = TextDiaHoraReixa(v.value(2).toString());
        else if (col == 8)
            text = AssumpteMostrat(v.value(9).toString());
    };
    // The detail is loaded only while its panel shows, so moving through the rows with the panel
    // closed does not read the messages.
    ReixaEstado->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        RefrescaBotons();
        if (PanelDetallEstat->isVisible())
            MostraDetallEnviament();
    };
    ReixaEstado->SetColumnesOrdenades(QStringLiteral("1,4"));
    TZ72BuscaDinsDBGrid::ActivaBusquedaTipusEdGloADBGrid(ReixaEstado);

    // The sending thread tells of every change of the queue.
    if (auto* p = tZ72CorrespondenciaProcessadorSpooler::Processador())
        connect(p, &tZ72CorrespondenciaProcessadorSpooler::CuaCanviada, this,
                [this] { RefrescaReixaEstatSiPestanyaEstat(); });
    RefrescaBotons();
}

dal::Connection* tZ72PaginaEstatCorrespondencia::Connexio() const { return ReixaEstado->Connection(); }

int tZ72PaginaEstatCorrespondencia::Missatge(int parId, const QString& parText)
{
    // When the hook is set it replaces the message box and its result is returned.
    if (OnMissatge)
        return OnMissatge(parId, parText);
    return MostraMissatge(parText, mtWarning, mbOK, 0, window()->windowTitle(), bdAceptar);
}

void tZ72PaginaEstatCorrespondencia::AplicaFiltreReixaEstat()
{
    tZ72DadesDeThread* ctx = Context();
    const bool serie = fFinestra && fFinestra->fEnvioEnSerie;
    // The filter depends on both the window's series mode and the user's scope, so it is worked
    // out again on each call.
    const tZ72FiltreEstat f = FiltreReixaEstat(serie, AbastEnviamentsUsuari(ctx));
    ReixaEstado->FiltreAfegit = f.Filtre;
    ReixaEstado->ParametresAfegits = f.Parametres;
    // The filter is stored in any case, but the grid is opened only if the page is visible or its
    // tab is the current one; parentWidget() is compared because the tab control holds the page's
    // parent.
    if (isVisible() || (fFinestra && fFinestra->PageControl->currentWidget() == parentWidget())) {
        ReixaEstado->SetActive(false);
        ReixaEstado->SetNomTaula(QStringLiteral("SPOOLER"));
        ReixaEstado->SetActive(true);
    }
    RefrescaBotons();
    if (PanelDetallEstat->isVisible())
        MostraDetallEnviament();
}

// Queue changes that come in while another tab is in front run no query.
void tZ72PaginaEstatCorrespondencia::RefrescaReixaEstatSiPestanyaEstat()
{
    if (fFinestra && fFinestra->PageControl->currentWidget() == parentWidget())
        AplicaFiltreReixaEstat();
}

// Empty when the grid is closed, has no rows or the state is null; the text is trimmed so that the
// state checks get the bare letter.
QString tZ72PaginaEstatCorrespondencia::EstatActual() const
{
    if (!ReixaEstado->Active() || !ReixaEstado->TeDades())
        return {};
    const QVariant v = ReixaEstado->ObteValorDBFilaActiva(0);
    return v.isNull() ? QString() : v.toString().trimmed();
}

// Returns 0 when there is no current row; callers take any id not above 0 as "nothing to do".
int tZ72PaginaEstatCorrespondencia::IDActual() const
{
    if (!ReixaEstado->Active() || !ReixaEstado->TeDades())
        return 0;
    return ReixaEstado->ObteValorDBFilaActiva(10).toInt();
}

void tZ72PaginaEstatCorrespondencia::MostraDetallEnviament()
{
    if (const int id = IDActual(); id > 0)
        Detall->Mostra(id, Connexio());
}

void tZ72PaginaEstatCorrespondencia::RefrescaBotons()
{
    if (fFinestra)
        fFinestra->RefrescaBotons();
}

void tZ72PaginaEstatCorrespondencia::CommutaDetall()
{
    PanelDetallEstat->setVisible(!PanelDetallEstat->isVisible());
    if (PanelDetallEstat->isVisible()) {
        // Gives the detail 400 pixels and the grid the rest less 20, but at least 200: a width of
        // 1000 gives 580 and 400, a width of 500 gives 200 and 400, which the splitter then scales
        // to the space there is.
        SplitterDetallEstat->setSizes({qMax(200, width() - 420), 400});
        MostraDetallEnviament();
    }
    RefrescaBotons();
}

void tZ72PaginaEstatCorrespondencia::Boto2LinAClick()
{
    const int id = IDActual();
    tZ72DadesDeThread* ctx = Context();
    // The state comes from the grid's row, and only states that PotReenviarEstat accepts go on.
    if (id <= 0 || !ctx || !Connexio() || !PotReenviarEstat(EstatActual()))
        return;
    // The row leaves through the current user's account with his address, both together.
    const int r = ReenviaFilaSpooler(*Connexio(), id, CompteEnviamentUsuari(*ctx));
    // A negative result is a failure and is reported, zero does nothing more, and only a positive
    // one goes on to the sending.
    if (r < 0)
        Missatge(95438, T(95438, "No se ha podido preparar el envío de nuevo."));
    // The row is processed from here only if no external sending is active; otherwise it is just
    // left prepared in the queue.
    if (r > 0 && !HiHaEnviamentExternActivat())
        tZ72CorrespondenciaProcessadorSpooler::ProcessaEnviamentSpooler(id, fFinestra && fFinestra->fEnvioEnSerie);
    ReixaEstado->Refresca();
    RefrescaBotons();
}

void tZ72PaginaEstatCorrespondencia::Boto2LinBClick()
{
    const int id = IDActual();
    if (id <= 0 || !Connexio() || !fFinestra)
        return;
    // The fields are copied out first, so the query is closed by the end of the block, before the
    // commit and before the form changes and events run.
    QVariantMap fila;
    {
        dal::Query q(*Connexio(), QStringLiteral("SELECT * FROM SPOOLER WHERE S_ID=:ID"));
        q.SetParam(QStringLiteral("ID"), id);
        if (!q.Open() || q.Eof())
            return;  // deleted meanwhile
        for (const char* c : {"S_DEMPRESA", "S_DPERSONA", "S_ASUNTO", "S_DTIPO", "S_DADDR", "S_MENSAJE"})
            fila.insert(QString::fromLatin1(c), q.Value(QString::fromLatin1(c)));
    }
    // With automatic commit off, even a read can leave a transaction open; this ends it.
    if (!Connexio()->AutoCommit())
        Connexio()->Commit();
    TZ72Correspondencia& f = *fFinestra;
    // Series mode is left and the tab changed before anything is filled in; the events then let
    // the change take place.
    f.CanviaEnvioEnSerie(false);
    f.PageControl->setCurrentWidget(f.TabEnvios);
    QCoreApplication::processEvents();
    // Has to come before the decoding, which writes the attachments straight into the form's own
    // list.
    f.BuidaEnviament();
    QByteArray rtf;
    if (!DecodificaZIPEnvio(fila.value(QStringLiteral("S_MENSAJE")).toByteArray(), &f.EAdjuntar->Llista(), rtf))
        return;
    // The normal kind is the starting point; a recognised marker in the subject replaces it below.
    f.TipusEnviamentAdjunts = teaNormal;
    f.EEmpresa->setText(fila.value(QStringLiteral("S_DEMPRESA")).toString().trimmed());
    f.EPersona->setText(fila.value(QStringLiteral("S_DPERSONA")).toString().trimmed());
    const QString assumpte = fila.value(QStringLiteral("S_ASUNTO")).toString().trimmed();
    f.EAsunto->setText(assumpte);
    const tZ72MarcaReutilitzada m = ReconeixMarcaAssumpte(assumpte);
    // A marked subject is shown as its words, and both it and the attachments are locked, because
    // the kind of sending was taken from that marker.
    if (m.Marca) {
        f.TipusEnviamentAdjunts = m.Tipus;
        f.EAsunto->setText(m.Assumpte);
        f.EAsunto->setEnabled(false);
        f.EAdjuntar->setEnabled(false);
    }
    // Only a row of type "E" brings its address along, trimmed like the other texts.
    if (fila.value(QStringLiteral("S_DTIPO")).toString().trimmed() == QLatin1String("E")) {
        f.SetCorrespondenciaTipusEnviament(teEMail);
        f.EEmail->setText(fila.value(QStringLiteral("S_DADDR")).toString().trimmed());
        f.EEmail->setFocus();
    }
    f.EMissatge->CarregaRTF(rtf);
    // The mail footer added when the row was queued does not come along.
    tZ72DocumentRTF& doc = f.EMissatge->Document();
    // The footer is asked for by page, so the loaded text is paginated first and the last page is
    // used; qMax keeps the page number at 1 or more.
    const int pagines = tZ72PaginacioRTF(doc).Pagines();
    if (QTextDocument* peu = doc.PeuDePagina(qMax(1, pagines)))
        peu->clear();
    // The text is laid out again once the footer has been emptied.
    f.EMissatge->Reformata();
}

void tZ72PaginaEstatCorrespondencia::Boto2LinCClick()
{
    const int id = IDActual();
    // Rows in a state that PotCancellarEstat refuses are left alone without a message.
    if (id <= 0 || !Connexio() || !PotCancellarEstat(EstatActual()))
        return;
    if (CancellaFilaSpooler(*Connexio(), id, QDateTime::currentDateTime()) < 0)
        Missatge(95439, T(95439, "No se ha podido cancelar el envío."));
    // The grid is opened again even after a failed cancel, so it shows the state that is stored.
    ReixaEstado->SetActive(false);
    ReixaEstado->SetActive(true);
    RefrescaBotons();
}

void tZ72PaginaEstatCorrespondencia::BotoF2Click()
{
    const QString o = ReixaEstado->ColumnesOrdenades();
    // Turns the order round by adding or removing a leading minus: "1,4" becomes "-1,4" and the
    // next press gives "1,4" again. The minus is written only before the first column of the list.
    ReixaEstado->SetColumnesOrdenades(o.startsWith(u'-') ? o.mid(1).trimmed() : QStringLiteral("-") + o);
}

void tZ72PaginaEstatCorrespondencia::BotoF3Click()
{
    // The same button starts and ends the search, so a search in progress is cancelled first.
    if (TZ72BuscaDinsDBGrid::EstaBuscantEdGlo(ReixaEstado)) {
        TZ72BuscaDinsDBGrid::CancelaBusquedaEdGlo(ReixaEstado);
        RefrescaBotons();
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("captionfinestra"), fFinestra ? fFinestra->windowTitle() : QString());
    o.fPosaValorOpcio(QStringLiteral("iconofinestra"), OperacioCorrespondencia);
    TZ72BuscaDinsDBGrid::IniciaBusquedaEdGlo(ReixaEstado, o);
}

void tZ72PaginaEstatCorrespondencia::BotoF4Click()
{
    const tZ72ClasseLlista classe = ClasseLlista<tZ72CorrespondenciaLlista>();
    // When the hook is set it receives the class and the code, and the list is not shown.
    if (OnLlista) {
        OnLlista(classe, OperacioLlistaEnviaments);
        return;
    }
    tZ72Opcions o;
    o.fPosaValorOpcio(QStringLiteral("CaptionVentana"), T(3900, "Listado de envíos"));
    MostraLlistat(classe, OperacioLlistaEnviaments, 0, o);
}

void tZ72PaginaEstatCorrespondencia::BotoSUPClick()
{
    if (!EsSupervisor())
        return;
    int r = 0;
    // With the hook set there is no dialog: the limit comes from the hook and the confirmation is
    // put in beforehand, so a single call goes through to the deletion. Without it, the dialog
    // runs the passes.
    if (OnPreguntaEsborrar) {
        QString limit;
        if (!OnPreguntaEsborrar(limit))
            return;
        tZ72CorrespondenciaEsborrar p;
        tZ72ParemetresProces pp;
        pp.Thread = Context();
        pp.Opcions.fPosaValorOpcio(QStringLiteral("Fecha_Limite"), limit);
        pp.Opcions.fPosaValorOpcio(QStringLiteral("{ResultadoDialogoConfirmacion}"), QStringLiteral("mrok"));
        tZ72CorrespondenciaEsborrar::Connexio = Connexio();
        p.ExecutaProces(pp);
        // Cleared at once, so that a later run from elsewhere finds its own connection instead of
        // this page's.
        tZ72CorrespondenciaEsborrar::Connexio = nullptr;
        if (pp.Resultat != rp_Ok) {
            // The description may be a catalogue number or a ready text, and TexteOId turns either
            // into text. This covers a date that cannot be read as well as a failed statement.
            Missatge(95431, TexteOId(pp.DialegDescripcio));
            return;
        }
        r = 1;
    } else {
        tZ72CorrespondenciaEsborrar::Connexio = Connexio();
        r = MostraTractamentAmbAjuda(ClasseTractament<tZ72CorrespondenciaEsborrar>(), OperacioCorrespondencia, 0);
        tZ72CorrespondenciaEsborrar::Connexio = nullptr;
    }
    // Both routes give 1 for a finished deletion, and only then is the grid closed and opened
    // again.
    if (r == 1) {
        ReixaEstado->SetActive(false);
        QCoreApplication::processEvents();
        ReixaEstado->SetActive(true);
    }
    RefrescaBotons();
}

void tZ72PaginaEstatCorrespondencia::Imprimeix(bool parPantalla)
{
    const int id = IDActual();
    if (id <= 0 || !Connexio())
        return;
    if (parPantalla) {
        // The panel may be hidden and still hold another row, so the id and connection are set
        // here before the preview is asked for.
        Detall->ID = id;
        Detall->Connexio = Connexio();
        Detall->PreviewEnvioImatgeClick();
        return;
    }
    tZ72DocumentRTF doc;
    doc.LlegeixRTF(TZ72DetallCorrespondencia::MissatgeEnviament(*Connexio(), id));
    // Paper printing needs the window's printer settings; without them nothing is printed.
    if (fFinestra && fFinestra->InfoImpre)
        ImprimeixRTF(doc, fFinestra->InfoImpre->Impressora(), QString::number(id));
}
