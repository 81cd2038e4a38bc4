#include "VQ.Operacions.TPT.h"

#include "VQ.Defs.Restaurant.h"
#include "VQ.Operacions.TPT.Abstracte.Frame.h"
#include "VQ.Operacions.TPT.Accions.Frames.h"
#include "VQ.Operacions.TPT.Cobrament.h"
#include "VQ.Operacions.TPT.Dispositius.h"
#include "VQ.Operacions.TPC.Elaboracio.h"
#include "Z72.Defs.DretsAcces.h"
#include "Z72.Controls.TeclatVirtual.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Finestres.Dlg.h"
#include "VQ.Operacions.TPC.Bascula.h"
#include "Z72.TPV.Calaix.h"
#include "Z72.TPV.Cobrament.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.Text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTimer>

namespace {
constexpr int kMissatgeInicial = 0x591;
constexpr int kMissatgeBoto = 0x592;

QString ValorIni(const char* parCamp)
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return {};
    return GLOB().ThreadPrincipal->ValorINI(QLatin1String(parCamp)).toString().trimmed().toUpper();
}

// Operations of windows this build does not have are not declared: no access, without asking.
bool Dret(int parCodi)
{
    return DretsAccesPrograma().EstaDeclarat(parCodi) && NivellAccesOperacio(parCodi) > AcNingun;
}
}  // namespace

TVQTPT::TVQTPT(QWidget* aOwner, const tZ72Opcions& parOpcions) : TVQTPTA(aOwner, 50002, parOpcions)
{
    TagDretAccesFinestra = 50002;
}

TVQTPT::~TVQTPT()
{
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo);
    // A new table left without lines is free again, and the document's lock goes.
    try {
        if (Dades && Reixa)
            tpt::Deixa(*Dades);
    } catch (const std::exception&) {
    }
    if (fActiu == this)
        fActiu = nullptr;
}

TVQTPT* TVQTPT::Actiu()
{
    return fActiu;
}

void TVQTPT::MostraTPT(tModus parModus, const QString& parNumTaulaaMostrar)
{
    struct tRestaura {
        ~tRestaura() { ModusTPT = moTactilExecucio; }
    } restaura;
    ModusTPT = parModus;
    tZ72Opcions opcions;
    auto* f = new TVQTPT(QApplication::activeWindow(), opcions);
    f->setAttribute(Qt::WA_DeleteOnClose);
    f->ExecutaFormCreate();
    if (!parNumTaulaaMostrar.trimmed().isEmpty()) {
        f->EditNumeroTaula->setText(parNumTaulaaMostrar.trimmed());
        QCoreApplication::postEvent(f, new QEvent(QEvent::Type(QEvent::User + kMissatgeBoto)));
    }
    // Full screen and modal: exec shows it, so its modality takes effect.
    f->setWindowState(Qt::WindowFullScreen);
    f->exec();
}

tModus TVQTPT::ModusUsuari()
{
    const QString tipus = ExisteixGLOB() && GLOB().ThreadPrincipal
                              ? GLOB().ThreadPrincipal->ValorUSU(QStringLiteral("U_TIPTPV")).toString().trimmed().toUpper()
                              : QString();
    if (tipus == QLatin1String("H"))
        return moDispositiuMobilHoritzontalExecucio;
    if (tipus == QLatin1String("V"))
        return moDispositiuMobilVerticalExecucio;
    return moTactilExecucio;
}

void TVQTPT::MostraTPTSegonsUsuari()
{
    if (!ComprovaDretOperacio(50002))
        return;
    MostraTPT(ModusUsuari(), QString());
}

void TVQTPT::FormCreate()
{
    TVQTPTA::FormCreate();
    fActiu = this;
    // The connection was lost and, meanwhile, another terminal opened the table shown: the screen
    // is blanked as it stands (a new table's document, now the other terminal's, is not deleted)
    // and nothing of it is written over that terminal's lines.
    Dades->OnBloqueigPerdut = [this](const QString&) {
        const QString taula = QString::number(Dades->DocumentAparcat.Capcalera.V_MESA);
        Dades->SerFEstat(eTPC_Buit);
        PosaTotEnBlancIEnfocaCapcalera();
        Missatge(QStringLiteral("Se perdió la conexión con el servidor de datos y, mientras tanto, la mesa %1 se ha "
                                "abierto en otro terminal: lo que no estaba guardado en esta pantalla no se ha "
                                "guardado. Vuelva a abrir la mesa.")
                     .arg(taula),
                 mtWarning);
    };
    fProgramaHotel = ExisteixProgramaHotel();
    // The cash machine is looked up once; it starts when it is first used.
    fCaixoAmbBackOffice = tpt::CaixoAmbBackOffice();
    EditPersones->installEventFilter(this);
    connect(PanelSecciones, &tTPTPaintBox::Tocat, this, &TVQTPT::TocaSeccio);
    connect(PanelArticulos, &tTPTPaintBox::Tocat, this, &TVQTPT::TocaArticle);
    connect(PanelVendedores, &tTPTPaintBox::Tocat, this, &TVQTPT::TocaVenedor);
    connect(EditNumeroTaula, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t.size() >= 3) {
            EditPersones->setFocus();
            PosaPosicio(epTPT_QUORVAPersones);
        }
    });
    for (QLineEdit* e : {EditNumeroTaula, EditPersones})
        connect(e, &QLineEdit::textChanged, this, [this] { PosaRotulBotoSalir(); });
    connect(EditNumeroTaula, &QLineEdit::returnPressed, this, [this] { AccioOK(); });
    connect(EditPersones, &QLineEdit::returnPressed, this, [this] { AccioOK(); });
    connect(Reixa, &QTableWidget::currentCellChanged, this, [this](int fila) {
        if (HiHaDocument() && fPosicio == epTPTReixa && fila >= 0)
            PosaPosicio(epTPTReixa);
        ActualitzaPrimersiSegonsPlats(fila);
    });
    connect(Reixa, &QTableWidget::cellPressed, this, [this] {
        if (HiHaDocument() && Dades->EstatDocument() != etCobrat)
            PosaPosicio(epTPTReixa);
    });
    connect(PeuReixa, &tTPTPeu::Tocat, this, [this](int x) {
        if (!Reixa->isEnabled())
            return;
        if (Dades->EstilPeu == epPeuPlats && PeuReixa->Separadors.size() >= 2 && x > PeuReixa->Separadors[1]) {
            Dades->EstilPeu = epPeuNormal;
            AdaptaPeuReixaSegonsEstilPeu();
        } else if (Dades->EstilPeu != epPeuPlats && PeuReixa->Separadors.size() > 2 && x > PeuReixa->Separadors[2]) {
            Dades->EstilPeu = epPeuPlats;
            AdaptaPeuReixaSegonsEstilPeu();
        } else if (Dades->EstilPeu == epPeuPlats) {
            Dades->CanviarPosicioCursorPrimersSegons();
            ActualitzaPrimersiSegonsPlats(Reixa->currentRow());
        }
    });
    Dades->OnMostraMissatge = [this](int id, const QStringList& args) {
        QString t = T(id);
        for (const QString& a : args)
            t = t.arg(a);
        Missatge(t);
    };
    Dades->OnPreguntaMissatge = [this](int id, const QStringList& args) {
        QString t = T(id);
        for (const QString& a : args)
            t = t.arg(a);
        return Missatge(t, mtConfirmation, mbYes | mbNo) == mrYes;
    };
    Dades->OnSonaAvis = [] { QApplication::beep(); };
    for (tZ72BotoTPT* b : {BotoAceptar, BotoSalir, BotoSeguentReg, BotoFIN, BotoAnteriorReg, BotoBuscar, BotoINI})
        b->Tag2 = -1;
    PosaTotEnBlanc();
    PosaPosicio(epTPT_QUORVANumeroTaula);
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(QEvent::User + kMissatgeInicial)));
}

int TVQTPT::Missatge(const QString& parText, int parTipus, int parBotons)
{
    if (OnMissatge)
        return OnMissatge(parText, parTipus, parBotons);
    return MostraMissatge(parText, parTipus, parBotons, 0, T(55461), parBotons == (mbYes | mbNo) ? 2 : 1);
}

bool TVQTPT::event(QEvent* e)
{
    if (e->type() == QEvent::Type(QEvent::User + kMissatgeInicial)) {
        // Every list starts and ends with its marker: two entries mean an empty list.
        if (Llistes.VenedorsCodi.size() <= 2) {
            MissatgeId(55459);
            reject();
        } else {
            // A company without articles yet (a new one) is told so, and the window stays open:
            // its tables, waiters and cash work without them.
            if (Llistes.ArticlesCodi.size() == 2)
                MissatgeId(55460);
            if (IndexVenedorActiu > 0 && Dades->VenedorCambrerEscollit < 0 && !CalMostrarFinestraPSW)
                EscullVenedor(Llistes.VenedorsCodi.value(IndexVenedorActiu).toInt());
        }
        return true;
    }
    if (e->type() == QEvent::Type(QEvent::User + kMissatgeBoto)) {
        AccioOK();
        return true;
    }
    return TVQTPTA::event(e);
}

// --- Focus positions -------------------------------------------------------------------------

tTPTEntradaPosicio TVQTPT::EntradaPosicio() const
{
    tTPTEntradaPosicio e;
    tVQTPC_Dades& m = *Dades;
    auto* self = const_cast<TVQTPT*>(this);
    e.P = fPosicio;
    e.DocumentObert = HiHaDocument();
    e.D = e.DocumentObert ? m.EstatDocument() : etLliure;
    e.E = m.fEstat();
    e.T = m.DadesEmpresa.TipusOperacio;
    e.DretModificar = self->TeDretModificar();
    e.DretAlta = self->TeDretAlta();
    // The cash-movements button follows the declared right of the movements (51049), as on the
    // keyboard window.
    e.Dret50010 = Dret(51049);
    e.Dret50014 = Dret(50014);
    e.Dret51096 = Dret(51096);
    // The reprint button follows the reprint's own right, as on the keyboard window.
    e.Dret50015 = Dret(51097);
    e.VendaMostrador = m.VendaMostrador;
    e.ReixaBuida = Reixa->EstaReixaBuida();
    e.ReixaNomesUnaFilaBuida = Reixa->rowCount() <= 1 && e.ReixaBuida;
    e.Fila = std::max(0, Reixa->currentRow());
    e.NumFiles = Reixa->rowCount();
    e.Codi = Reixa->fGetCells(Cols.Codi, e.Fila).trimmed();
    e.Descripcio = Reixa->fGetCells(Cols.Descripcio, e.Fila);
    e.FilaSeguentTeCodiNoSuplement = e.Fila + 1 < e.NumFiles && !Reixa->fGetCells(Cols.Codi, e.Fila + 1).trimmed().isEmpty() &&
                                     !m.EsLiniaSuplement(e.Fila + 1);
    e.EsObservacio = m.EsLiniaObservacio(e.Fila);
    e.EsSuplement = m.EsLiniaSuplement(e.Fila);
    e.EsComponent = m.EsLiniaComponentBarrejaoCombinat(e.Fila);
    e.Quantitat = Reixa->fGetCells(Cols.Quantitat, e.Fila);
    e.CellaDescompte = Reixa->fGetCells(Cols.DTO, e.Fila);
    e.EditorObert = EditorObert();
    e.MostrantObservacions = fTPTMostrantObservacionsiSuplements;
    e.LiniaBarrejaEnCurs = m.LiniaBarrejaTractada > 0;
    e.LiniesBarrejaPendents = !m.LiniesBarrejaATractar.isEmpty();
    e.VenedorActiu = IndexVenedorActiu > 0;
    e.ActivarAplicarDescuento = ActivarAplicarDescuento;
    e.TeBascula = m.TeBascula;
    e.HaObertMarpul = fProgramaHotel;
    e.MostrantColumnaDescompte = fMostrantColumnaDescompte;
    e.TaulaNoBuida = !EditNumeroTaula->text().trimmed().isEmpty();
    e.NoDocumentAnterior = m.fNO_ExisteixDocumentAnterior;
    e.NoDocumentSeguent = m.fNO_ExisteixDocumentSeguent;
    e.MonitorEstret = MidaPantallaTPT().width() < 1025;
    e.Idioma = m.DadesEmpresa.Idioma;
    e.MultiIdioma = ValorIni("I_IDIOMAS") == QLatin1String("S");
    for (int k = 1; k <= 6; ++k)
        e.NomsIdiomes << ValorIni(QStringLiteral("I_IDIOMA%1").arg(k).toLatin1().constData());
    e.Modus = m.fModus;
    for (const tZ72Boto2LinTPT* b : BotonsExtraPanelProcessos)
        e.TagsBotonsExtra << QString::number(b->Tag);
    e.CaixoAmbBackOffice = fCaixoAmbBackOffice;
    e.BasculaAmbTara = tpt::BasculaAmbTara();
    e.I_PRG_IMPC = ValorIni("I_PRG_IMPC");
    e.I_PRG_DTOG = ValorIni("I_PRG_DTOG");
    e.I_PRG_DTO = ValorIni("I_PRG_DTO");
    e.I_CAMB_PRE = ValorIni("I_CAMB_PRE");
    e.I_REC_FACT = ValorIni("I_REC_FACT");
    return e;
}

void TVQTPT::PosaPosicio(tTPTPosicio parPosicio)
{
    fPosicio = parPosicio;
    if (parPosicio != epTPTReixaPreu)
        ActivarAplicarDescuento = false;
    const tTPTSortidaPosicio s = CalculaPosicio(EntradaPosicio());
    PanelArticulos->setEnabled(s.PanelArticles);
    PanelSecciones->setEnabled(s.PanelSeccions);
    PanelVendedores->setEnabled(s.PanelVenedors);
    EditNumeroTaula->setEnabled(s.EditTaula);
    EditPersones->setEnabled(s.EditPersones);
    if (PanelNumeros->isEnabled() != s.Teclat) {
        PanelNumeros->setEnabled(s.Teclat);
        for (tZ72BotoTPT* b : BotonsNumeros)
            b->setEnabled(s.Teclat);
    }
    Reixa->setEnabled(s.Reixa);
    if (s.Reixa && parPosicio >= epTPTReixa && parPosicio <= epTPTReixaPreu) {
        if (Reixa->currentRow() < 0 && Reixa->rowCount() > 0)
            Reixa->setCurrentCell(0, Cols.Codi);
    } else {
        Reixa->clearSelection();
    }
    tZ72BotoTPT* const botons[7] = {BotoAnteriorReg, BotoSeguentReg, BotoBuscar, BotoSalir, BotoINI, BotoFIN, BotoAceptar};
    for (int k = 0; k < 7; ++k) {
        PosaImatgeABoto(botons[k], tImatgeBotonsTPT(s.Botons[k].Imatge));
        botons[k]->setEnabled(s.Botons[k].Enabled);
    }
    if (!fNoRefrescarBoton2Lin) {
        tZ72Boto2LinTPT* const processos[4] = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD};
        for (int k = 0; k < 4; ++k) {
            processos[k]->Tag = s.Processos[k].Imatge;
            processos[k]->SetCaption2Lin(s.Processos[k].Caption.isEmpty() ? T(s.Processos[k].Imatge)
                                                                          : s.Processos[k].Caption);
            processos[k]->setEnabled(s.Processos[k].Enabled);
        }
        for (int k = 0; k < BotonsExtraPanelProcessos.size() && k < s.Extres.size(); ++k) {
            tZ72Boto2LinTPT* b = BotonsExtraPanelProcessos[k];
            // The on-the-house button turns into its undo (caption and tag) while it is on.
            if (b->Tag != s.Extres[k].Imatge) {
                b->Tag = s.Extres[k].Imatge;
                b->SetCaption2Lin(T(b->Tag));
            }
            b->setEnabled(s.Extres[k].Enabled);
        }
    }
    PosaRotulBotoSalir();
    CanviaColors();
}

// --- Blanks, waiters, payment methods --------------------------------------------------------

void TVQTPT::PosaTotEnBlanc()
{
    TancaEditor();
    // The table of a new document without lines is free again; the document's lock goes.
    try {
        tpt::Deixa(*Dades);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
    }
    fBloquejatAltraUsuariIContinuar = false;
    fCambrerIdentificat = false;
    Dades->CancelaEstatBarreja();
    Dades->PosaTotEnBlanc();
    Dades->SerFEstat(eTPC_Buit);
    Dades->DocumentAparcat.Linies.clear();
    EditNumeroTaula->clear();
    EditPersones->clear();
    Reixa->setRowCount(0);
    Reixa->setRowCount(1);
    Reixa->setCurrentCell(0, Cols.Codi);
    CanviaColors();
    PosaNomDocument();
    SeleccionaVenedorCambrer(DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat ? Dades->VenedorCambrerEscollit : -1);
    SetTPTMostrantObservacionsiSuplements(false);
    ActivarAplicarDescuento = false;
    RefrescaDisplay();
}

void TVQTPT::PosaTotEnBlancIEnfocaCapcalera()
{
    PosaTotEnBlanc();
    if (Dades->VendaMostrador) {
        PosaPosicio(epTPTBotons);
        setFocus();
    } else {
        PosaPosicio(epTPT_QUORVANumeroTaula);
        EditNumeroTaula->setFocus();
    }
}

void TVQTPT::SeleccionaVenedorCambrer(int parNumero)
{
    const bool ocupat = HiHaDocument() && Dades->EstatDocument() == etOcupat;
    if (DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat || ocupat) {
        const int k = Llistes.VenedorsCodi.indexOf(QString::number(parNumero), 1);
        if (parNumero >= 0 && k > 0 && k < Llistes.VenedorsCodi.size() - 1 && k != IndexVenedorActiu)
            EscullVenedor(parNumero);
    } else {
        IndexVenedorActiu = -1;
        Dades->VenedorCambrerEscollit = -1;
        Dades->CacheVEN.Clear();
    }
    PanelVendedores->update();
}

void TVQTPT::EscullVenedor(int parNumero)
{
    const int k = Llistes.VenedorsCodi.indexOf(QString::number(parNumero), 1);
    if (k <= 0 || k >= Llistes.VenedorsCodi.size() - 1)
        return;
    IndexVenedorActiu = k;
    Dades->VenedorCambrerEscollit = parNumero;
    if (Dades->SincronitzaKDVEN(parNumero))
        Dades->VenedorCambrerEscollitPotRectificarAltres =
            Dades->CacheVEN.fBuscaValorOpcio(QStringLiteral("V_REC_TPV")).toString().trimmed() == QLatin1String("S");
    if (!HiHaDocument())
        Dades->pVenedorCambrerDocument = parNumero;
    PanelVendedores->update();
}

void TVQTPT::SeleccionaMedioCobro(const QString& parCodi)
{
    const int k = Llistes.MedCobCodi.indexOf(parCodi, 1);
    if (k > 0)
        IndexMedCobActiu = k;
    Dades->pMitjaCobrament = Llistes.MedCobCodi.value(IndexMedCobActiu);
    Dades->SincronitzaKDMCB(Dades->pMitjaCobrament);
    PanelVendedores->update();
}

// --- Panels touched --------------------------------------------------------------------------

namespace {
int CellesPanell(tTPTPaintBox* parPanell, bool parSegon)
{
    tTPTDatosPanel& d = parPanell->Dades();
    d.fUsarConfig2FilasColumnas = parSegon;
    int files = 0, columnes = 0;
    DonaFilesColumnesReals(parPanell->width(), parPanell->height(), parPanell->AlturaPeu(), d, files, columnes);
    d.fUsarConfig2FilasColumnas = false;
    return files * columnes;
}
}  // namespace

void TVQTPT::TocaSeccio(int parCella)
{
    if (fSemaforProcessant)
        return;
    const QList<tCellaTPT> celles = CellesPagina(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, CellesPanell(PanelSecciones, false));
    if (parCella < 0 || parCella >= celles.size())
        return;
    const tCellaTPT c = celles[parCella];
    const int n = int(celles.size());
    if (c.Tipus == tCellaTPT::PaginaSeguent)
        FPrimeraSeccioMostrada = PrimerPaginaSeguent(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n);
    else if (c.Tipus == tCellaTPT::PaginaAnterior)
        FPrimeraSeccioMostrada = PrimerPaginaAnterior(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n);
    else if (c.Tipus == tCellaTPT::Entrada) {
        if (!HiHaDocument() && fTPTMostrantObservacionsiSuplements)
            SetTPTMostrantObservacionsiSuplements(false);
        IndexSeccioActiu = c.Index;
        const int primer = Llistes.SeccionsPrimerArticle.value(c.Index).toInt();
        if (!fTPTMostrantObservacionsiSuplements && Llistes.ArticlesCodi.value(primer) == kMarcaTPT &&
            Llistes.ArticlesDescripcio.value(primer) == kMarcaTPT) {
            // A section with observations only shows them at once.
            fSeccioAnterioraMostrarObservacionsiSuplements = IndexSeccioActiu;
            fTPTMostrantObservacionsiSuplements = true;
            FPrimerArticleMostrat = Llistes.SeccionsPrimeraObservacio.value(c.Index).toInt();
        } else {
            FPrimerArticleMostrat = fTPTMostrantObservacionsiSuplements
                                        ? Llistes.SeccionsPrimeraObservacio.value(c.Index).toInt()
                                        : primer;
        }
        PanelArticulos->update();
    }
    PanelSecciones->update();
}

void TVQTPT::TocaArticle(int parCella)
{
    if (fSemaforProcessant || !(TeDretModificar() || TeDretAlta()))
        return;
    const QList<tCellaTPT> celles = CellesPagina(Llistes.ArticlesDescripcio, FPrimerArticleMostrat,
                                                 CellesPanell(PanelArticulos, fTPTMostrantObservacionsiSuplements),
                                                 BotonsMenuArticles());
    if (parCella < 0 || parCella >= celles.size())
        return;
    const tCellaTPT c = celles[parCella];
    const int n = int(celles.size());
    if (c.Tipus == tCellaTPT::MenuSeguent || c.Tipus == tCellaTPT::MenuAnterior) {
        if (c.Tipus == tCellaTPT::MenuSeguent)
            tpt::SeguentSeccioMenu(*Dades);
        else
            tpt::AnteriorSeccioMenu(*Dades);
        MostraSeccioMenu();
        PosaPosicio(fPosicio);
        return;
    }
    if (c.Tipus == tCellaTPT::PaginaSeguent) {
        FPrimerArticleMostrat = PrimerPaginaSeguent(Llistes.ArticlesDescripcio, FPrimerArticleMostrat, n);
        PanelArticulos->update();
        return;
    }
    if (c.Tipus == tCellaTPT::PaginaAnterior) {
        FPrimerArticleMostrat = PrimerPaginaAnterior(Llistes.ArticlesDescripcio, FPrimerArticleMostrat, n);
        PanelArticulos->update();
        return;
    }
    if (c.Tipus != tCellaTPT::Entrada)
        return;
    if (!HiHaDocument() && !(Dades->VendaMostrador && IniciaVendaMostrador())) {
        QApplication::beep();
        return;
    }
    if (Dades->EstatDocument() == etCobrat || Dades->EstatDocument() == etFacturat)
        return;
    IndexArticleActiu = c.Index;
    fSemaforProcessant = true;
    fNoRefrescarBoton2Lin = true;
    const QString codi = Llistes.ArticlesCodi.value(c.Index);
    if (!codi.isEmpty())
        ClickFetAArticle(codi);
    else if (fTPTMostrantObservacionsiSuplements && Llistes.ArticlesDescripcio.value(c.Index) != T(55419)) {
        // An observation line under the current dish.
        const int fila = std::max(0, Reixa->rowCount() - (Reixa->EstaFilaBuida(Reixa->rowCount() - 1) ? 1 : 0));
        if (Reixa->rowCount() <= fila)
            Reixa->setRowCount(fila + 1);
        Reixa->fSetCells(Cols.Descripcio, fila, Llistes.ArticlesDescripcio.value(c.Index));
        Reixa->setCurrentCell(fila, Cols.Descripcio);
        if (Dades->fEstat() == eTPC_Carregat)
            Dades->SerFEstat(eTPC_Rectificat);
    } else if (fTPTMostrantObservacionsiSuplements) {
        // The free-text observation: a new row after the current one (the grid's one empty row
        // when that is all it has) whose text is typed on the on-screen keyboard.
        while (Reixa->rowCount() > 2 && Reixa->EstaFilaBuida(Reixa->rowCount() - 1))
            Reixa->removeRow(Reixa->rowCount() - 1);
        Reixa->setFocus();
        if (!(Reixa->rowCount() == 1 && Reixa->EstaFilaBuida(0))) {
            const int fila = std::clamp(Reixa->currentRow(), 0, Reixa->rowCount() - 1) + 1;
            Reixa->insertRow(fila);
            Reixa->setCurrentCell(fila, Cols.Descripcio);
        } else {
            Reixa->setCurrentCell(0, Cols.Descripcio);
        }
        fNoRefrescarBoton2Lin = false;
        fSemaforProcessant = false;
        EditaDescripcio();
        return;
    }
    fNoRefrescarBoton2Lin = false;
    fSemaforProcessant = false;
    PanelArticulos->update();
    // A line whose price or weight is being typed keeps its cell open.
    PosaPosicio(EditorObert() ? fPosicio : epTPTReixa);
}

bool TVQTPT::ClickFetAArticle(const QString& parCodi)
{
    // Lines only go in with a working date inside the open fiscal year (the model tells).
    if (!Dades->TestDataUsuariDinsExercici())
        return false;
    if (EditorObert() && !AcceptaEditor())
        return false;
    const bool menuAbans = !tpt::SeccioMenuActiva(*Dades).isEmpty();
    if (!menuAbans)
        fSeccioAbansMenu = IndexSeccioActiu;
    bool ok = false;
    int fila = -1;
    // In the grid the waiter's row decides where the line goes and which course block takes
    // one more unit; a section that weighs automatically weighs every line of its articles.
    tpt::tEntradaArticle entrada;
    entrada.FilaActual = fPosicio == epTPTReixa ? Reixa->currentRow() : -1;
    entrada.PesAutomatic = Llistes.SeccionsPesAutomatic.value(IndexSeccioActiu) == QLatin1String("S") &&
                           tpt::ArticleEsDeLaSeccio(*Dades, parCodi, Llistes.SeccionsCodi.value(IndexSeccioActiu));
    try {
        ok = tpt::AfegeixArticle(*Dades, parCodi, QString(), &fila, &entrada);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    if (menuAbans || !tpt::SeccioMenuActiva(*Dades).isEmpty())
        MostraSeccioMenu();
    if (ok) {
        if (fila < 0 || fila >= Reixa->rowCount())
            fila = Reixa->rowCount() - 1;
        Reixa->setCurrentCell(fila, Cols.Codi);
        Dades->PintarDisplay(tmLiniaArticle, fila, Money());
        RefrescaDisplay();
        ActualitzaPrimersiSegonsPlats(fila);
        if (entrada.DemanaPes) {
            // The weight read is typed into the quantity cell.
            if (EditaCella(Cols.Quantitat, epTPTReixaQuantitat))
                tpcbascula::LlegeixPesLinia(*Dades, fila);
        } else if (entrada.PreuAEntrar) {
            EditaCella(Cols.Preu, epTPTReixaPreu);
        }
    }
    return ok;
}

bool TVQTPT::EntraCodi(const QString& parCodi)
{
    if (parCodi.trimmed().isEmpty() || (!HiHaDocument() && !(Dades->VendaMostrador && IniciaVendaMostrador())))
        return false;
    const bool ok = ClickFetAArticle(parCodi.trimmed().left(36));
    PosaPosicio(EditorObert() ? fPosicio : epTPTReixa);
    return ok;
}

void TVQTPT::TocaVenedor(int parCella)
{
    if (fSemaforProcessant)
        return;
    const bool pagament = MostrantMitjansCobrament();
    const QStringList& desc = pagament ? Llistes.MedCobDescripcio : Llistes.VenedorsDescripcio;
    int& primer = pagament ? FPrimerMedCobMostrat : FPrimerVenedorMostrat;
    const QList<tCellaTPT> celles = CellesPagina(desc, primer, CellesPanell(PanelVendedores, pagament));
    if (parCella < 0 || parCella >= celles.size())
        return;
    const tCellaTPT c = celles[parCella];
    if (c.Tipus == tCellaTPT::PaginaSeguent)
        primer = PrimerPaginaSeguent(desc, primer, int(celles.size()));
    else if (c.Tipus == tCellaTPT::PaginaAnterior)
        primer = PrimerPaginaAnterior(desc, primer, int(celles.size()));
    else if (c.Tipus == tCellaTPT::Entrada) {
        if (pagament) {
            if (c.Index != IndexMedCobActiu || FrameActiu())
                SeleccionaMedioCobro(Llistes.MedCobCodi.value(c.Index));
            if (TVQFrameTPT* f = FrameActiu()) {
                for (TVQFrameTPT* g : LlistaFrames)
                    if (g)
                        g->PosaPosicio(g->fUltimSenderPosicio);
                f->RebClickMitjaCobramentDeTPT();
            }
        } else if (MostrantFinestraPSW) {
            // The key dialog: the waiter is only picked; his key makes him the current one.
            IndexVenedorActiu = c.Index;
        } else {
            const int numero = Llistes.VenedorsCodi.value(c.Index).toInt();
            const bool pot = !HiHaDocument() || IndexVenedorActiu < 0 || Dades->VenedorCambrerEscollitPotRectificarAltres;
            if (c.Index == IndexVenedorActiu && !DatosConfiguracion.DatosPanelVendedores().VenedorPreassignat &&
                !HiHaDocument() && !CalMostrarFinestraPSW && fPosicio < epTPTReixa) {
                IndexVenedorActiu = -1;
                Dades->VenedorCambrerEscollit = -1;
            } else if (pot) {
                EscullVenedor(numero);
                if (HiHaDocument() && fPosicio >= epTPTReixa) {
                    Dades->pVenedorCambrerDocument = numero;
                    if (Dades->fEstat() == eTPC_Carregat)
                        Dades->SerFEstat(eTPC_Rectificat);
                }
            }
            PosaPosicio(fPosicio);
        }
    }
    PanelVendedores->update();
}

// --- Buttons ---------------------------------------------------------------------------------

void TVQTPT::BotoClick(tZ72BotoTPT* parBoto)
{
    if (fSemaforProcessant)
        return;
    fSemaforProcessant = true;
    struct tAllibera {
        bool& f;
        ~tAllibera() { f = false; }
    } allibera{fSemaforProcessant};
    // A frame on top takes every button first.
    if (TVQFrameTPT* frame = FrameActiu()) {
        frame->RebClickBotoDeTPT(parBoto);
        return;
    }
    if (parBoto == Boto2LinC)
        ActivarAplicarDescuento = false;
    if (parBoto == BotoAceptar)
        AccioOK();
    else if (parBoto == BotoSalir)
        AccioSALIR();
    else if (parBoto == BotoFIN)
        AccioFIN();
    else if (parBoto == BotoINI)
        AccioINI();
    else if (parBoto == BotoAnteriorReg)
        AccioANT();
    else if (parBoto == BotoSeguentReg)
        AccioSIG();
    else if (parBoto == BotoBuscar && fPosicio == epTPT_QUORVANumeroTaula)
        MostraTaulesTactil();
    else if (parBoto == BotoBuscar) {
        // The article search in the lines; in the buttons position the search does nothing.
        if (tpt::ObraFrameCerca(*this))
            fBufferCodi.clear();
    } else if (parBoto->parentWidget() == PanelNumeros)
        TeclaNumerica(parBoto);
    else
        AccioProces(parBoto->Tag);
}

void TVQTPT::TeclaNumerica(tZ72BotoTPT* parBoto)
{
    if (fPosicio == epTPTReixa && HiHaDocument() && !EditorObert())
        EditaCella(Cols.Quantitat, epTPTReixaQuantitat);
    if (EditorObert() && parBoto->objectName() == QLatin1String("BotoMenys")) {
        // The sign of the whole value (a selected value is replaced).
        QString t = EditorCella->selectedText() == EditorCella->text() ? QString() : EditorCella->text();
        EditorCella->setText(t.startsWith(QLatin1Char('-')) ? t.mid(1) : QLatin1Char('-') + t);
        return;
    }
    if (EditorObert() && parBoto->objectName() == QLatin1String("BotoPunt")) {
        if (EditorCella->selectedText() == EditorCella->text())
            EditorCella->clear();
        if (!EditorCella->text().contains(DonaSeparadorDecimal()))
            EditorCella->insert(QString(DonaSeparadorDecimal()));
        return;
    }
    if (parBoto->objectName() == QLatin1String("BotoMenys")) {
        RebClickBotoDeTPTTeclaMenys();
        return;
    }
    if (parBoto->objectName() == QLatin1String("BotoPunt")) {
        RebClickBotoDeTPTTeclaPunt();
        return;
    }
    if (EditorObert()) {
        EditorCella->insert(parBoto->text());
        return;
    }
    QWidget* focus = QApplication::focusWidget();
    if (fPosicio <= epTPT_QUORVAPersones) {
        QLineEdit* e = fPosicio == epTPT_QUORVAPersones ? EditPersones : EditNumeroTaula;
        if (focus != e)
            e->setFocus();
        e->insert(parBoto->text());
        if (e == EditNumeroTaula)
            emit EditNumeroTaula->textEdited(EditNumeroTaula->text());
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(focus))
        e->insert(parBoto->text());
}

bool TVQTPT::AcceptaTaulaSegonsPlanol(int parTaula)
{
    if (parTaula <= 0) {
        QApplication::beep();
        return false;
    }
    int places = 0;
    tpt::tEstatPlanol planol = tpt::tEstatPlanol::SensePlanol;
    try {
        planol = tpt::EstatTaulaAlPlanol(*Dades, parTaula, &places);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    if (planol != tpt::tEstatPlanol::ForaDelPlanol) {
        // The plan's places fill a blank persons field.
        if (places > 0 && EditPersones->text().trimmed().isEmpty() && !HiHaDocument())
            EditPersones->setText(QString::number(places));
        return true;
    }
    return Missatge(T(55451).arg(parTaula), mtConfirmation, mbYes | mbNo) != mrYes;
}

void TVQTPT::MostraTaulesTactil()
{
    int planol = 0;
    try {
        planol = tpt::EstatTaulaAlPlanol(*Dades, 0) == tpt::tEstatPlanol::SensePlanol ? 0 : 1;
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return;
    }
    if (!planol) {
        Missatge(T(55463), mtInformation);
        EditNumeroTaula->setFocus();
        return;
    }
    if (!OnMostraTaulesTactil)
        return;
    const int taula = OnMostraTaulesTactil();
    if (taula > 0) {
        EditNumeroTaula->setText(QString::number(taula));
        AccioOK();
    } else if (HiHaDocument()) {
        EditPersones->setFocus();
        PosaPosicio(epTPT_QUORVAPersones);
    }
}

bool TVQTPT::IniciaTiquetSenseTaula()
{
    tVQTPC_Dades& m = *Dades;
    if (!m.TestDataUsuariDinsExercici() || !(TeDretModificar() || TeDretAlta()) || !DemanaClauCambrer())
        return false;
    if (m.VenedorCambrerEscollit < 0) {
        Missatge(QStringLiteral("Elija primero el camarero."));
        return false;
    }
    const QString persones = EditPersones->text();
    tpt::IniciaTiquetSenseTaula(m, m.VenedorCambrerEscollit);
    m.DocumentAparcat.Capcalera.V_PERSONAS = TextAEnter(persones);
    EditNumeroTaula->clear();
    EditPersones->setText(persones);
    PosaNomDocument();
    CanviaColors();
    RefrescaDisplay();
    Reixa->setFocus();
    Reixa->setCurrentCell(0, Cols.Codi);
    PosaPosicio(epTPTReixa);
    return true;
}

bool TVQTPT::eventFilter(QObject* parObjecte, QEvent* parEvent)
{
    // The persons field touched with no document: a blank table field makes the next one a ticket.
    if (parObjecte == EditPersones && parEvent->type() == QEvent::FocusIn && !HiHaDocument() && !FrameActiu() &&
        fPosicio == epTPT_QUORVANumeroTaula) {
        if (EditNumeroTaula->text().trimmed().isEmpty()) {
            Dades->DadesEmpresa.TipusOperacio = etdTPV_Ticket;
            PosaNomDocument();
        }
        PosaPosicio(epTPT_QUORVAPersones);
    }
    return TVQTPTA::eventFilter(parObjecte, parEvent);
}

bool TVQTPT::ValidaTaula()
{
    const QString text = EditNumeroTaula->text().trimmed();
    if (text.isEmpty()) {
        MostraTaulesTactil();
        return false;
    }
    const int taula = TextAEnter(text);
    if (!DemanaClauCambrer())
        return false;
    const int venedor = Dades->VenedorCambrerEscollit;
    if (venedor < 0) {
        Missatge(QStringLiteral("Elija primero el camarero."));
        return false;
    }
    // A table with no document yet must stand on the floor plan (or no plan be drawn).
    int numCap = 0;
    try {
        if (tVQTPC_B::EstatTaulaSiOcupadaoCobrada(taula, numCap) == etLliure && !AcceptaTaulaSegonsPlanol(taula)) {
            EditNumeroTaula->selectAll();
            EditNumeroTaula->setFocus();
            return false;
        }
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    tpt::tResultatTaula r = tpt::tResultatTaula::NoExisteix;
    try {
        // Past the plan's question above: a number missing from the plan was taken all the same.
        r = tpt::ObreTaula(*Dades, taula, venedor, TextAEnter(EditPersones->text()), &fBloquejatAltraUsuariIContinuar,
                           true);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    switch (r) {
    case tpt::tResultatTaula::NoExisteix:
        QApplication::beep();
        EditNumeroTaula->selectAll();
        return false;
    case tpt::tResultatTaula::Refusada:
    case tpt::tResultatTaula::Bloquejada:
        // Another waiter's table, or held by another terminal (the holder was named): not shown.
        EditNumeroTaula->setText(QString::number(taula));
        EditNumeroTaula->selectAll();
        EditNumeroTaula->setFocus();
        Reixa->setRowCount(0);
        Reixa->setRowCount(1);
        CanviaColors();
        PosaPosicio(epTPT_QUORVANumeroTaula);
        return false;
    default: break;
    }
    Dades->fNO_ExisteixDocumentAnterior = Dades->fNO_ExisteixDocumentSeguent = false;
    EditNumeroTaula->setText(QString::number(taula));
    if (Dades->DocumentAparcat.Capcalera.V_PERSONAS > 0)
        EditPersones->setText(QString::number(Dades->DocumentAparcat.Capcalera.V_PERSONAS));
    SeleccionaVenedorCambrer(Dades->pVenedorCambrerDocument);
    PosaNomDocument();
    AdaptaPeuReixaSegonsEstilPeu();
    RefrescaDisplay();
    PosaPosicio(epTPTBotons);
    setFocus();
    return true;
}

void TVQTPT::AccioOK()
{
    if (fPosicio == epTPT_QUORVANumeroTaula || fPosicio == epTPT_BLINTEXNumeroClient) {
        if (HiHaDocument()) {
            const QString text = EditNumeroTaula->text().trimmed();
            if (!text.isEmpty() && TextAEnter(text) != TextAEnter(Dades->pTaula)) {
                CanviaTaula(TextAEnter(text));
                return;
            }
            EditNumeroTaula->setText(Dades->pTaula);
            PosaPosicio(epTPTBotons);
            return;
        }
        // A blank table field: the touch table map, as BUS.
        if (EditNumeroTaula->text().trimmed().isEmpty())
            MostraTaulesTactil();
        else
            ValidaTaula();
        return;
    }
    if (fPosicio == epTPT_QUORVAPersones) {
        Dades->DocumentAparcat.Capcalera.V_PERSONAS = TextAEnter(EditPersones->text());
        if (HiHaDocument())
            PosaPosicio(epTPTBotons);
        else if (EditNumeroTaula->text().trimmed().isEmpty())
            IniciaTiquetSenseTaula();
        else
            ValidaTaula();
        return;
    }
    if (!HiHaDocument())
        return;
    if (fPosicio >= epTPTReixaDescripcio && fPosicio <= epTPTReixaPreu) {
        if (EditorObert())
            AcceptaEditor();
        else
            PosaPosicio(epTPTReixa);
        return;
    }
    // Park: the document is stored as occupied and the kitchen gets the new and changed lines.
    try {
        Dades->DocumentAparcat.Capcalera.V_PERSONAS = TextAEnter(EditPersones->text());
        tpt::Aparca(*Dades);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return;
    }
    PosaTotEnBlancIEnfocaCapcalera();
}

bool TVQTPT::SalirTancaFinestra() const
{
    return fPosicio == epTPT_QUORVANumeroTaula && !HiHaDocument() && !FrameActiu() &&
           EditNumeroTaula->text().isEmpty() && EditPersones->text().isEmpty();
}

void TVQTPT::PosaRotulBotoSalir()
{
    // The cross clears what is typed; the button closes the window only when it says so.
    const QString rotul = BotoSalir->Tag2 == tTPT_Cancelar && SalirTancaFinestra() ? T(50129) : QString();
    if (BotoSalir->text() != rotul)
        BotoSalir->setText(rotul);
}

void TVQTPT::AccioSALIR()
{
    const int imatge = BotoSalir->Tag2;
    if (fPosicio == epTPT_QUORVANumeroTaula && !HiHaDocument()) {
        if (SalirTancaFinestra()) {
            accept();
            return;
        }
        // The cross clears the table number typed, then the persons.
        QLineEdit* e = !EditNumeroTaula->text().isEmpty() ? EditNumeroTaula : EditPersones;
        e->clear();
        EditNumeroTaula->setFocus();
        PosaRotulBotoSalir();
        return;
    }
    if (fPosicio == epTPTReixa && imatge == tTPT_Esborrar) {
        const int fila = Reixa->currentRow();
        tpt::TreuUnitat(*Dades, fila, [this] { return Missatge(T(55452), mtWarning, mbYes | mbNo) == mrYes; });
        const int actual = std::clamp(fila, 0, std::max(0, Reixa->rowCount() - 1));
        Reixa->setCurrentCell(actual, Cols.Codi);
        ActualitzaPrimersiSegonsPlats(actual);
        RefrescaDisplay();
        PosaPosicio(Reixa->EstaReixaBuida() ? epTPTBotons : epTPTReixa);
        return;
    }
    if (fPosicio == epTPTReixaPreu && ActivarAplicarDescuento) {
        // The discount line awaiting its percentage is given up.
        const int fila = EditorObert() ? EditorCella->property("fila").toInt() : Reixa->currentRow();
        ActivarAplicarDescuento = false;
        TancaEditor();
        if (fila >= 0 && fila < Reixa->rowCount()) {
            Reixa->removeRow(fila);
            if (Reixa->rowCount() == 0)
                Reixa->setRowCount(1);
            Reixa->setCurrentCell(std::min(fila, Reixa->rowCount() - 1), Cols.Codi);
        }
        Dades->PeuCalculaTotals();
        Dades->PeuPosaTotals();
        PosaPosicio(epTPTReixa);
        return;
    }
    if (fPosicio >= epTPTReixaDescripcio && fPosicio <= epTPTReixaPreu) {
        const int fila = Reixa->currentRow();
        TancaEditor();
        if (fPosicio == epTPTReixaDescripcio && fila >= 0 && FilaSenseCodiNiText(fila) && Reixa->rowCount() > 1)
            Reixa->removeRow(fila);
        PosaPosicio(epTPTReixa);
        return;
    }
    if (fPosicio == epTPTBotons && HiHaDocument()) {
        // Free the table: its open document is deleted, after asking when it has lines.
        tVQTPC_Dades& m = *Dades;
        const tEstatDocumentTPV estat = m.EstatDocument();
        if (estat == etFacturat) {
            PosaTotEnBlancIEnfocaCapcalera();
            return;
        }
        if (!Reixa->EstaReixaBuida() && estat != etCobrat && Missatge(T(51010), mtWarning, mbYes | mbNo) != mrYes)
            return;
        try {
            const tVQTPC_B_DadesTPV c = m.DocumentAparcat.Capcalera;
            if (estat == etOcupat && c.V_NUM_CAP != 0 && tVQElaboracio::Actiu()) {
                // The kitchen is told that the table's dishes are gone.
                Reixa->setRowCount(0);
                Reixa->setRowCount(1);
                tVQElaboracio::ProcessaElaboracions(m);
            }
            // A room's paid delivery note is the hotel's internal consumption from now on.
            if (estat == etCobrat && c.V_TIP_DOC == etdTPV_Albara && c.V_CLI_HOT != 0)
                tVQTPC_B::PassaAlbaraAConsum(c.V_NUM_DOC);
            if (c.V_NUM_CAP != 0) {
                tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
                tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
            }
        } catch (const std::exception& e) {
            Missatge(QString::fromUtf8(e.what()), mtError);
            return;
        }
        PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    // Leave the table: changes not parked are dropped after asking.
    const bool canvis = Dades->fEstat() == eTPC_Rectificat || (Dades->fEstat() == eTPC_Alta && !Reixa->EstaReixaBuida());
    if (canvis && Missatge(QStringLiteral("¿Salir de la mesa sin guardar los cambios?"), mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    PosaTotEnBlancIEnfocaCapcalera();
}

void TVQTPT::AccioFIN()
{
    if (!HiHaDocument() || Reixa->EstaReixaBuida() || Dades->EstatDocument() == etCobrat)
        return;
    tVQTPC_Dades& m = *Dades;
    const int taula = TextAEnter(m.pTaula);
    const int persones = TextAEnter(EditPersones->text());
    if (!m.pTaula.trimmed().isEmpty() && m.EstatTaulaCanviatPerAltreTerminal(m.pTaula)) {
        Missatge(QStringLiteral("Otro terminal ha cambiado esta mesa: vuelva a abrirla."));
        PosaTotEnBlancIEnfocaCapcalera();
        return;
    }
    // A ticket is collected at once; an invoice or delivery note is billed first and collected
    // with the next FIN.
    const bool cobrar = BotoFIN->Tag2 == tTPT_Cobrar || m.EstatDocument() == etFacturat ||
                        m.DadesEmpresa.TipusOperacio == etdTPV_Ticket;
    if (m.DadesEmpresa.TipusOperacio == etdTPV_Albara && m.EstatDocument() < etFacturat) {
        FinalitzaAlbara();
        return;
    }
    try {
        if (cobrar && m.DadesEmpresa.TipusOperacio == etdTPV_Ticket && ValorIni("I_PRG_IMPC") == QLatin1String("S")) {
            // A ticket whose amounts are asked: the payment frame takes over.
            ObreCobrament();
            return;
        }
        if (cobrar) {
            // Quick payment: the whole total in cash, in the company's currency.
            m.PeuCalculaTotals();
            const Money total = m.Acumulats.Total;
            if (OnCobramentRapid) {
                if (!OnCobramentRapid(*this, m, QString()))
                    return;
            } else if (!CobramentRapid(taula, persones, total)) {
                return;
            }
        } else {
            // The bill: the document is posted as billed and its bill printed; it stays on the table.
            if (OnFactura) {
                if (!OnFactura(*this, m))
                    return;
            } else {
                m.FerGravaDocument(etFacturat, taula, persones);
                if (m.ImpressoraTPVActivada) {
                    const bool imprès = m.DadesEmpresa.TipusOperacio == etdTPV_Factura
                                            ? m.ImprimirFactura(Money(), Money(), QString(), QString())
                                            : m.ImprimirTicket(Money(), Money(), QString(), QString());
                    if (!imprès)
                        Missatge(QStringLiteral("La cuenta está registrada, pero no se ha podido imprimir."));
                }
            }
            m.DocumentAparcat.Capcalera.V_ESTADO = etFacturat;
            m.SerFEstat(eTPC_Carregat);
            CanviaColors();
            PosaPosicio(epTPTBotons);
            return;
        }
    } catch (const Exception& e) {
        Missatge(e.message(), mtError);
        return;
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return;
    }
    PosaTotEnBlancIEnfocaCapcalera();
}

bool TVQTPT::CobramentRapid(int parTaula, int parPersones, Money parTotal)
{
    tVQTPC_Dades& m = *Dades;
    const int numCap = m.DocumentAparcat.Capcalera.V_NUM_CAP;
    // What a failed posting left collected belongs to this document and this amount only.
    if (fCobramentRapid.NumCap != numCap || fCobramentRapid.Import != parTotal)
        fCobramentRapid = {numCap, parTotal, false, QString()};
    // The whole total in cash through the payment router (the cash machine when one is installed).
    const QString referencia = m.TexteReferenciaATarja();
    bool cobrat2 = true;
    QString autoritzacio2;
    if (!CobraSegonsMitjaCobrament(QString(), fCobramentRapid.Cobrat, referencia, parTotal, fCobramentRapid.Autoritzacio,
                                   Money(), QString(), cobrat2, referencia, autoritzacio2))
        return false;  // the router and its device have told the cashier; nothing changed
    const tVQTPC_Cobraments c{{parTotal, QString(), 0, fCobramentRapid.Autoritzacio}, {}, Money(), Money()};
    QString error;
    try {
        if (OnPassaACobrat)
            OnPassaACobrat(m, parTaula, parPersones, c);
        else
            m.PassarDocumentACobrat(parTaula, parPersones, &c);
    } catch (const Exception& e) {
        error = e.message();
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (!error.isEmpty()) {
        // Collected but not posted: the collection stays recorded, so that FIN again posts
        // without collecting a second time.
        QString t = QStringLiteral("El cobro está hecho pero el documento no se ha podido contabilizar: %1").arg(error);
        if (!fCobramentRapid.Autoritzacio.trimmed().isEmpty())
            t += QStringLiteral("\nAutorización: %1").arg(fCobramentRapid.Autoritzacio.trimmed());
        t += QStringLiteral("\nPulse FIN de nuevo para reintentarlo: no se cobrará otra vez.");
        Missatge(t, mtError);
        return false;
    }
    fCobramentRapid = {};
    ObreCalaixCaixa();
    if (m.ImpressoraTPVActivada && !m.ImprimirTicket(parTotal, Money(), QString(), QString()))
        Missatge(QStringLiteral("El cobro está registrado, pero no se ha podido imprimir el ticket."));
    return true;
}

void TVQTPT::AccioINI()
{
    if (fPosicio == epTPTBotons && HiHaDocument()) {
        Reixa->setFocus();
        if (Reixa->currentRow() < 0)
            Reixa->setCurrentCell(0, Cols.Codi);
        PosaPosicio(epTPTReixa);
    } else if (fPosicio == epTPTReixa) {
        PosaPosicio(epTPTBotons);
    } else if (fPosicio >= epTPTReixaDescripcio && fPosicio <= epTPTReixaPreu && EditorObert()) {
        // Back one character (the whole text when it is all selected).
        if (EditorCella->hasSelectedText() && EditorCella->selectedText() == EditorCella->text())
            EditorCella->clear();
        else
            EditorCella->backspace();
    } else if (fPosicio == epTPT_QUORVANumeroTaula && HiHaDocument()) {
        // The table change is undone.
        EditNumeroTaula->setText(Dades->pTaula);
        PosaPosicio(epTPTBotons);
    } else if (fPosicio <= epTPT_QUORVAPersones) {
        EditNumeroTaula->clear();
        EditPersones->clear();
        EditNumeroTaula->setFocus();
        PosaPosicio(epTPT_QUORVANumeroTaula);
    }
}

void TVQTPT::AccioANT()
{
    if (fPosicio == epTPTBotons || !HiHaDocument()) {
        NavegaDocuments(HiHaDocument() ? tTPCF_Anterior : tTPCF_Primer);
        return;
    }
    if (fPosicio == epTPTReixa) {
        Reixa->setCurrentCell(std::max(0, Reixa->currentRow() - 1), Cols.Codi);
        PosaPosicio(epTPTReixa);
    }
}

void TVQTPT::AccioSIG()
{
    if (fPosicio == epTPTBotons || !HiHaDocument()) {
        NavegaDocuments(HiHaDocument() ? tTPCF_Seguent : tTPCF_Ultim);
        return;
    }
    if (fPosicio == epTPTReixa) {
        Reixa->setCurrentCell(std::min(Reixa->rowCount() - 1, Reixa->currentRow() + 1), Cols.Codi);
        PosaPosicio(epTPTReixa);
    }
}

void TVQTPT::AccioProces(int parTag)
{
    switch (parTag) {
    case 51067:
    case 51080:
        MostraObservacionsLinia();
        PosaPosicio(fPosicio);
        return;
    case 51068:
        // A free-text observation on the selected row, with the observations of its dish shown.
        MostraObservacionsLinia();
        EditaDescripcio();
        return;
    case 51081:
    case 51088:
        SetTPTMostrantObservacionsiSuplements(false);
        PosaPosicio(fPosicio);
        return;
    case 51078:
        // Change the table: the number typed next replaces the shown one.
        EditNumeroTaula->setFocus();
        EditNumeroTaula->selectAll();
        PosaPosicio(epTPT_QUORVANumeroTaula);
        return;
    case 51066:
        EditaCella(Cols.Quantitat, epTPTReixaQuantitat);
        return;
    case 51064:
        CarrecHabitacio();
        return;
    case 51052:
        CanviaIdiomaDocument();
        return;
    case 55431:
    case 55432:
        // Counter sale on or off, between documents.
        if (HiHaDocument())
            return;
        Dades->VendaMostrador = !Dades->VendaMostrador;
        EditNumeroTaula->clear();
        EditPersones->clear();
        CanviaColors();
        PosaNomDocument();
        if (Dades->VendaMostrador) {
            PosaPosicio(epTPTBotons);
            setFocus();
        } else {
            EditNumeroTaula->setFocus();
            PosaPosicio(epTPT_QUORVANumeroTaula);
        }
        return;
    case 51065:
        EditaCella(Cols.Preu, epTPTReixaPreu);
        return;
    case 51061:
        AfegeixLiniaDescompte();
        return;
    case 51093: {
        // One unit of the selected dish to a line of its own (for its own observations).
        int nova = -1;
        if (tpt::SeparaUnitat(*Dades, Reixa->currentRow(), &nova)) {
            Reixa->setCurrentCell(nova, Cols.Codi);
            RefrescaDisplay();
        }
        PosaPosicio(fPosicio);
        return;
    }
    case 51062:
    case 51059:
        Dades->ClickBotoIVAInclos();
        fBufferCodi.clear();
        PosaPosicio(fPosicio);
        return;
    case 51071:
        AplicaDescompte();
        return;
    case 51073:
        // The quantity cell takes the weight the scale reads.
        if (EditaCella(Cols.Quantitat, epTPTReixaQuantitat))
            tpcbascula::LlegeixPesLinia(*Dades, Reixa->currentRow());
        return;
    case 55437:
        EditaCella(Cols.DTO, epTPTReixaDescompte);
        return;
    case 55406:
    case 55412:
    case 55434:
    case 55435:
    case 55438:
    case 55439:
        // The drawer, the cash machine's own processes and the scale's tare, through the device layer.
        tpt::AccioDispositiu(parTag);
        return;
    case 51112:
        EditaCella(Cols.DTO, epTPTReixaDescompte);
        return;
    case 55410:
        Dades->ImpressoraTPVActivada = !Dades->ImpressoraTPVActivada;
        for (tZ72Boto2LinTPT* b : BotonsExtraPanelProcessos)
            if (b->Tag == 55410) {
                b->NumColor = Dades->ImpressoraTPVActivada ? 2 : 1;
                b->update();
            }
        return;
    case 55407:
        Dades->CanviarPosicioCursorPrimersSegons();
        ActualitzaPrimersiSegonsPlats(Reixa->currentRow());
        return;
    case 55408:
        Dades->CanviarPlatPrimersSegons();
        ActualitzaPrimersiSegonsPlats(Reixa->currentRow());
        return;
    case 51096:
        ObreCobrament();
        return;
    case 51083:
        DivideixCompte();
        return;
    case 55409:
    case 55433:
        TancaEditor();
        Dades->FerInvitacio(parTag == 55409, Reixa->currentRow());
        Dades->PeuCalculaTotals();
        Dades->PeuPosaTotals();
        PosaPosicio(fPosicio);
        return;
    default:
        // The frames (customer, reprint, pending documents, cash movements); any other tag is
        // no action of this window.
        tpt::ObraFrameProces(*this, parTag);
    }
}

void TVQTPT::AfegeixLiniaDescompte()
{
    const int actual = Reixa->currentRow();
    if (!HiHaDocument() || actual < 0 ||
        (Reixa->EstaFilaBuida(actual) && Reixa->fGetCells(Cols.Codi, actual).trimmed().isEmpty()))
        return;
    TancaEditor();
    Reixa->setFocus();
    int fila = Reixa->rowCount();
    if (Reixa->rowCount() == 1 && Reixa->EstaFilaBuida(0))
        fila = 0;
    else
        Reixa->setRowCount(fila + 1);
    Reixa->setCurrentCell(fila, Cols.Codi);
    tpt::PreparaLiniaDescompte(*Dades, fila, T(55457).arg(QString()).trimmed());
    // The waiter types the percentage in the price cell.
    if (EditaCella(Cols.Preu, epTPTReixaPreu))
        ActivarAplicarDescuento = true;
    PosaPosicio(fPosicio);
}

bool TVQTPT::AplicaDescompte()
{
    if (!ActivarAplicarDescuento || !EditorObert())
        return false;
    const QString text = EditorCella->text().trimmed();
    bool ok = false;
    int percentatge = text.toInt(&ok);
    if (!ok || percentatge <= 0) {
        // Nothing to apply: the line stays awaiting its percentage.
        QApplication::beep();
        EditorCella->selectAll();
        EditorCella->setFocus();
        return false;
    }
    percentatge = std::min(percentatge, 100);
    const int fila = EditorCella->property("fila").toInt();
    ActivarAplicarDescuento = false;
    TancaEditor();
    tpt::AplicaLiniaDescompte(*Dades, fila, percentatge, T(55457).arg(QString::number(percentatge) + QLatin1Char('%')));
    Reixa->setCurrentCell(fila, Cols.Codi);
    Dades->PintarDisplay(tmLiniaArticle, fila, Money());
    RefrescaDisplay();
    PosaPosicio(epTPTReixa);
    return true;
}

void TVQTPT::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // With a frame on top its fields take the keys; Esc and F3 stand for its buttons. The payment
    // frame keeps the arrows, Home and End for the bottom buttons.
    if (FrameActiu()) {
        if (Key == Qt::Key_Escape && BotoSalir->isEnabled()) {
            Key = 0;
            BotoClick(BotoSalir);
            return;
        } else if (Key == Qt::Key_F3 && BotoBuscar->isEnabled()) {
            Key = 0;
            BotoClick(BotoBuscar);
            return;
        }
        if (!qobject_cast<TVQFrameTPTCobrament*>(FrameActiu()) ||
            (Key != Qt::Key_Up && Key != Qt::Key_Down && Key != Qt::Key_Home && Key != Qt::Key_End))
            return;
    }
    // A scanner types its code and Enter while a document is shown.
    if ((HiHaDocument() || Dades->VendaMostrador) && (fPosicio == epTPTReixa || fPosicio == epTPTBotons)) {
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
            if (!fBufferCodi.isEmpty()) {
                const QString codi = fBufferCodi;
                fBufferCodi.clear();
                EntraCodi(codi);
                Key = 0;
                return;
            }
        } else if (Key >= 0x20 && Key < 0x7F && !(Shift & (Qt::ControlModifier | Qt::AltModifier))) {
            if (fBufferCodi.size() < 36)
                fBufferCodi += QChar(Key);
            Key = 0;
            return;
        }
    }
    // Keys stand for the bottom buttons showing the matching picture.
    const auto clica = [&](tZ72BotoTPT* parBoto, std::initializer_list<int> parImatges) {
        if (!parBoto->isEnabled() || std::find(parImatges.begin(), parImatges.end(), parBoto->Tag2) == parImatges.end())
            return false;
        Key = 0;
        BotoClick(parBoto);
        return true;
    };
    bool fet = false;
    switch (Key) {
    case Qt::Key_Home: fet = clica(BotoAnteriorReg, {tTPT_Primer}) || clica(BotoINI, {tTPT_Inici, tTPT_Deshacer}); break;
    case Qt::Key_End: fet = clica(BotoSeguentReg, {tTPT_Ultim}) || clica(BotoFIN, {tTPT_Final, tTPT_Imprimir, tTPT_Cobrar}); break;
    case Qt::Key_F3: fet = clica(BotoBuscar, {tTPT_Buscar}); break;
    case Qt::Key_Escape: fet = clica(BotoSalir, {tTPT_Cancelar}); break;
    case Qt::Key_Delete: fet = clica(BotoSalir, {tTPT_Esborrar}); break;
    case Qt::Key_Up: fet = clica(BotoAnteriorReg, {tTPT_Arriba}); break;
    case Qt::Key_Down: fet = clica(BotoSeguentReg, {tTPT_Abajo}); break;
    case Qt::Key_Right: fet = clica(BotoSeguentReg, {tTPT_Seguent}); break;
    case Qt::Key_Left: fet = clica(BotoAnteriorReg, {tTPT_Anterior}); break;
    default: break;
    }
    if (fet)
        return;
    TVQTPTA::FormKeyDown(Key, Shift);
}

void TVQTPT::RefrescaDisplay()
{
    const int fila = Reixa->currentRow();
    if (fila < 0 || Reixa->EstaFilaBuida(fila)) {
        DisplayLinia1->setText(EditNumeroTaula->text().isEmpty() ? T(55461) : T(55428) + QLatin1Char(' ') + EditNumeroTaula->text());
        QString total = PeuReixa->Text(QStringLiteral("ImportTotal"));
        if (PeuReixa->TeEtiqueta(QStringLiteral("ImportTotalDecimals")))
            total += PeuReixa->Text(QStringLiteral("ImportTotalDecimals"));
        DisplayLinia2->setText(Reixa->EstaReixaBuida() ? QString() : total);
        return;
    }
    DisplayLinia1->setText(Reixa->fGetCells(Cols.Descripcio, fila).trimmed());
    DisplayLinia2->setText(Reixa->fGetCells(Cols.Quantitat, fila).trimmed() + QStringLiteral(" x ") +
                           Reixa->fGetCells(Cols.Preu, fila).trimmed());
}

// --- Moving and joining tables -----------------------------------------------------------------

bool TVQTPT::CanviaTaula(int parTaula)
{
    tVQTPC_Dades& m = *Dades;
    const QString text = QString::number(parTaula);
    const auto refusa = [this] {
        EditNumeroTaula->setText(Dades->pTaula);
        EditNumeroTaula->setFocus();
        EditNumeroTaula->selectAll();
        PosaPosicio(epTPT_QUORVANumeroTaula);
        return false;
    };
    const int persones = TextAEnter(EditPersones->text());
    try {
        int numCap = 0;
        const tEstatDocumentTPV estat = tVQTPC_B::EstatTaulaSiOcupadaoCobrada(parTaula, numCap);
        if (estat == etLliure && !AcceptaTaulaSegonsPlanol(parTaula))
            return refusa();
        if (estat == etReserva || estat == etFacturat || estat == etCobrat) {
            Missatge(T(estat == etReserva ? 51079 : estat == etFacturat ? 51019 : 51098).arg(text), mtWarning);
            return refusa();
        }
        if (estat == etOcupat) {
            if (Missatge(T(51075).arg(text), mtConfirmation, mbYes | mbNo) != mrYes)
                return refusa();
            if (!tpt::JuntaAmbTaula(m, parTaula, numCap, persones))
                return refusa();
            // This document is now part of the other one: the window shows the joined document.
            const int venedor = m.VenedorCambrerEscollit;
            PosaTotEnBlanc();
            EscullVenedor(venedor);
            EditNumeroTaula->setText(text);
            return ValidaTaula();
        }
        // A free table: the document moves there.
        tpt::MouATaula(m, parTaula, persones);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return refusa();
    }
    EditNumeroTaula->setText(text);
    PosaNomDocument();
    CanviaColors();
    PosaPosicio(epTPTBotons);
    setFocus();
    return true;
}

// --- Typing into a cell ----------------------------------------------------------------------

bool TVQTPT::EditorObert() const
{
    return EditorCella && !EditorCella->isHidden();
}

bool TVQTPT::FilaSenseCodiNiText(int parFila) const
{
    return Reixa->fGetCells(Cols.Codi, parFila).trimmed().isEmpty() &&
           Reixa->fGetCells(Cols.Descripcio, parFila).trimmed().isEmpty();
}

bool TVQTPT::EditaDescripcio()
{
    // A typed text is a line of its own: it counts no units.
    Reixa->setFocus();
    const int fila = Reixa->currentRow();
    if (fila >= 0 && HiHaDocument())
        Reixa->fSetCells(Cols.Quantitat, fila, QStringLiteral("0"));
    return EditaCella(Cols.Descripcio, epTPTReixaDescripcio);
}

bool TVQTPT::EditaCella(int parColumna, tTPTPosicio parPosicio)
{
    const int fila = Reixa->currentRow();
    const bool text = parColumna == Cols.Descripcio;
    if (!HiHaDocument() || fila < 0 || (!text && Reixa->fGetCells(Cols.Codi, fila).trimmed().isEmpty()) ||
        Dades->EstatDocument() == etCobrat || Dades->EstatDocument() == etFacturat) {
        PosaPosicio(parPosicio == epTPTReixaPreu || parPosicio == epTPTReixaQuantitat ? epTPTReixa : fPosicio);
        return false;
    }
    if (!EditorCella) {
        EditorCella = new QLineEdit(Reixa->viewport());
        EditorCella->setObjectName(QStringLiteral("EditorCella"));
        EditorCella->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(EditorCella, &QLineEdit::returnPressed, this, [this] { AcceptaEditor(); });
    }
    EditorCella->setAlignment(text ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
    EditorCella->setMaxLength(text ? 40 : 16);
    EditorCella->setProperty("columna", parColumna);
    EditorCella->setProperty("fila", fila);
    Reixa->setCurrentCell(fila, parColumna);
    Reixa->scrollToItem(Reixa->item(fila, parColumna));
    EditorCella->setGeometry(Reixa->visualRect(Reixa->model()->index(fila, parColumna)));
    EditorCella->setText(Reixa->fGetCells(parColumna, fila).trimmed());
    EditorCella->selectAll();
    EditorCella->show();
    EditorCella->setFocus();
    PosaPosicio(parPosicio);
    if (text) {
        // Text is typed on the on-screen keyboard (the compact one on a portrait handheld).
        tZ72TeclatVirtualF::MostraTeclatVirtual(
            Dades->fModus == moDispositiuMobilVerticalExecucio ? tvTPVDispositiuMobilOrientacioVertical : tvTPVTactil, this);
        if (tZ72TeclatVirtualF* t = tZ72TeclatVirtualF::Instancia()) {
            t->OnPulsaINTRO = [this](tZ72TeclatVirtualF*) { AccioOK(); };
            t->OnPulsaESC = [this](tZ72TeclatVirtualF*) { AccioSALIR(); };
        }
    }
    return true;
}

bool TVQTPT::AcceptaEditor()
{
    if (!EditorObert())
        return true;
    const int columna = EditorCella->property("columna").toInt();
    const int fila = EditorCella->property("fila").toInt();
    QString valor = EditorCella->text().trimmed();
    if (valor.isEmpty()) {
        // An empty cell keeps what it had; a new observation row left empty goes.
        TancaEditor();
        if (columna == Cols.Descripcio && FilaSenseCodiNiText(fila) && Reixa->rowCount() > 1)
            Reixa->removeRow(fila);
        PosaPosicio(epTPTReixa);
        return true;
    }
    if (columna == Cols.Descripcio) {
        // An observation: text only, under the dish above it.
        Reixa->fSetCells(Cols.Descripcio, fila, valor);
        if (Dades->fEstat() == eTPC_Carregat)
            Dades->SerFEstat(eTPC_Rectificat);
        TancaEditor();
        Reixa->setCurrentCell(fila, Cols.Descripcio);
        RefrescaDisplay();
        PosaPosicio(epTPTReixa);
        return true;
    }
    // The keypad gives digits, one separator and a leading minus; anything else is refused here.
    const QString sep = QRegularExpression::escape(QString(DonaSeparadorDecimal()));
    static const QString patro = QStringLiteral("^-?\\d{1,9}(%1\\d{0,4})?$");
    if (!QRegularExpression(patro.arg(sep)).match(valor).hasMatch() || (columna == Cols.Preu && valor.startsWith('-'))) {
        QApplication::beep();
        EditorCella->selectAll();
        EditorCella->setFocus();
        return false;
    }
    tVQTPC_Dades& m = *Dades;
    Reixa->SetRow(fila);
    Reixa->SetCol(columna);
    // The sale document validates and prices the line (its own messages); refused, the cell keeps its value.
    if (!m.MatriuFesValida(Reixa, columna, fila, valor, true)) {
        EditorCella->selectAll();
        EditorCella->setFocus();
        return false;
    }
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    TancaEditor();
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    Reixa->setCurrentCell(fila, Cols.Codi);
    m.PintarDisplay(tmLiniaArticle, fila, Money());
    RefrescaDisplay();
    ActualitzaPrimersiSegonsPlats(fila);
    PosaPosicio(epTPTReixa);
    return true;
}

void TVQTPT::TancaEditor()
{
    if (!EditorObert())
        return;
    tZ72TeclatVirtualF::MostraTeclatVirtual(tvNo);
    EditorCella->hide();
    EditorCella->clear();
    Reixa->setFocus();
}

// --- Browsing the documents of a table -----------------------------------------------------

bool TVQTPT::NavegaDocuments(tTPC_BDireccio parDireccio)
{
    tVQTPC_Dades& m = *Dades;
    const int taula = TextAEnter(HiHaDocument() ? m.pTaula : EditNumeroTaula->text());
    // A new table with nothing ordered has no documents to browse from.
    if (taula <= 0 || (m.fEstat() == eTPC_Alta && Reixa->EstaReixaBuida()) || m.fEstat() == eTPC_Rectificat) {
        PosaPosicio(fPosicio);
        return false;
    }
    const bool enrere = parDireccio == tTPCF_Anterior || parDireccio == tTPCF_Primer;
    const int numCap = HiHaDocument() ? m.DocumentAparcat.Capcalera.V_NUM_CAP : 0;
    tpt::tResultatTaula r = tpt::tResultatTaula::NoExisteix;
    try {
        r = tpt::NavegaTaula(m, parDireccio, taula, numCap, &fBloquejatAltraUsuariIContinuar);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    if (r == tpt::tResultatTaula::NoExisteix) {
        (enrere ? m.fNO_ExisteixDocumentAnterior : m.fNO_ExisteixDocumentSeguent) = true;
        PosaPosicio(fPosicio);
        return false;
    }
    if (r == tpt::tResultatTaula::Bloquejada) {
        PosaTotEnBlancIEnfocaCapcalera();
        return false;
    }
    (enrere ? m.fNO_ExisteixDocumentAnterior : m.fNO_ExisteixDocumentSeguent) =
        parDireccio == tTPCF_Primer || parDireccio == tTPCF_Ultim;
    (enrere ? m.fNO_ExisteixDocumentSeguent : m.fNO_ExisteixDocumentAnterior) = false;
    const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
    EditNumeroTaula->setText(c.V_MESA ? QString::number(c.V_MESA) : QString());
    EditPersones->setText(c.V_PERSONAS > 0 ? QString::number(c.V_PERSONAS) : QString());
    SeleccionaVenedorCambrer(c.V_VEN_CAM);
    CanviaColors();
    PosaNomDocument();
    AdaptaPeuReixaSegonsEstilPeu();
    RefrescaDisplay();
    PosaPosicio(epTPTBotons);
    setFocus();
    return true;
}

// --- Menus -------------------------------------------------------------------------------------

int TVQTPT::BotonsMenuArticles() const
{
    const tVQTPC_Dades& m = *Dades;
    if (fTPTMostrantObservacionsiSuplements || tpt::SeccioMenuActiva(m).isEmpty() || !m.EsSeccioBarrejaRepetitiva())
        return 0;
    return m.LiniaBarrejaTractada > 0 ? 2 : 1;
}

void TVQTPT::SeleccionaSeccio(const QString& parCodi)
{
    const QString codi = parCodi.trimmed();
    int k = -1;
    for (int i = 1; i + 1 < Llistes.SeccionsCodi.size(); ++i)
        if (Llistes.SeccionsCodi[i].trimmed() == codi) {
            k = i;
            break;
        }
    if (k < 0)
        return;
    IndexSeccioActiu = k;
    FPrimerArticleMostrat = Llistes.SeccionsPrimerArticle.value(k).toInt();
    // The sections panel pages until the section is on it.
    const int n = CellesPanell(PanelSecciones, false);
    auto visible = [&] {
        for (const tCellaTPT& c : CellesPagina(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n))
            if (c.Tipus == tCellaTPT::Entrada && c.Index == k)
                return true;
        return false;
    };
    if (!visible()) {
        FPrimeraSeccioMostrada = 1;
        for (int pas = 0; pas < Llistes.SeccionsCodi.size() && !visible(); ++pas) {
            const int seguent = PrimerPaginaSeguent(Llistes.SeccionsDescripcio, FPrimeraSeccioMostrada, n);
            if (seguent == FPrimeraSeccioMostrada)
                break;
            FPrimeraSeccioMostrada = seguent;
        }
    }
    PanelSecciones->update();
    PanelArticulos->update();
}

void TVQTPT::MostraSeccioObservacionsLinia(int parFila)
{
    if (parFila < 0 || parFila >= Reixa->rowCount())
        return;
    // The dish: upwards to the first row with an article code that is not a supplement.
    int r = parFila;
    const auto esPlat = [this](int f) {
        const QString codi = Reixa->fGetCells(Cols.Codi, f).trimmed();
        return !codi.isEmpty() && codi != QLatin1String("0") && !Dades->EsLiniaSuplement(f);
    };
    while (r > 0 && !esPlat(r))
        --r;
    if (Reixa->fGetCells(Cols.Codi, r).trimmed().isEmpty())
        return;
    const auto marca = [this](int i) {
        return i < 0 || i >= Llistes.ArticlesCodi.size() || Llistes.ArticlesDescripcio.value(i) == kMarcaTPT;
    };
    const auto primeraObservacio = [this](int k) {
        bool ok = false;
        const int i = Llistes.SeccionsPrimeraObservacio.value(k).toInt(&ok);
        return ok ? i : -1;
    };
    const int darrera = int(Llistes.SeccionsCodi.size()) - 1;  // the closing marker
    const QString propia = Reixa->fGetCells(Cols.Seccio, r).trimmed();
    QString codi;
    for (int k = 1; k < darrera && codi.isEmpty(); ++k)
        if (Llistes.SeccionsCodi[k].trimmed() == propia) {
            const int obs = primeraObservacio(k);
            if (!marca(obs) && !marca(obs + 1))
                codi = Llistes.SeccionsCodi[k];
            break;
        }
    // A section with observations and no articles serves every dish.
    for (int k = 1; k < darrera && codi.isEmpty(); ++k)
        if (marca(Llistes.SeccionsPrimerArticle.value(k).toInt()) && !marca(primeraObservacio(k)))
            codi = Llistes.SeccionsCodi[k];
    if (codi.isEmpty())
        codi = !propia.isEmpty() ? propia : Llistes.SeccionsCodi.value(1);
    SeleccionaSeccio(codi);
}

void TVQTPT::MostraObservacionsLinia()
{
    if (!fTPTMostrantObservacionsiSuplements)
        fSeccioAnterioraMostrarObservacionsiSuplements = IndexSeccioActiu;
    MostraSeccioObservacionsLinia(Reixa->currentRow());
    if (fTPTMostrantObservacionsiSuplements) {
        // Already on: the observations of the section now selected.
        FPrimerArticleMostrat = std::max(1, Llistes.SeccionsPrimeraObservacio.value(IndexSeccioActiu).toInt());
        PanelArticulos->update();
    } else {
        SetTPTMostrantObservacionsiSuplements(true);
    }
}

void TVQTPT::MostraSeccioMenu()
{
    const QString seccio = tpt::SeccioMenuActiva(*Dades);
    if (!seccio.isEmpty()) {
        SeleccionaSeccio(seccio);
    } else if (fSeccioAbansMenu > 0) {
        // The menu is done: the section of before.
        SeleccionaSeccio(Llistes.SeccionsCodi.value(fSeccioAbansMenu));
        fSeccioAbansMenu = -1;
    }
    PanelArticulos->update();
}

// --- Room charge and delivery notes ------------------------------------------------------------

bool TVQTPT::CarrecHabitacio()
{
    if (!HiHaDocument() || Dades->EstatDocument() >= etFacturat)
        return false;
    tVQTPC_Dades& m = *Dades;
    bool recalcular = false;
    QString nom = m.DadesEmpresa.Empresa;
    Money dto = m.DadesEmpresa.Dto;
    try {
        // The hotel program in the foreground: the waiter picks the room there.
        if (!m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, false, false))
            return false;
        // The document is the hotel's now: no customer of ours.
        m.DadesEmpresa.Numero = 0;
        m.DadesEmpresa.Empresa = nom;
        m.DadesEmpresa.Persona.clear();
        m.DadesEmpresa.Domicili.clear();
        m.DadesEmpresa.Localitat.clear();
        m.DadesEmpresa.NIF.clear();
        m.DadesEmpresa.Dto = dto;
        m.DadesEmpresa.PP = Money();
        m.DadesEmpresa.Remesa = 0;
        m.DadesEmpresa.FormaPago.clear();
        if (recalcular)
            m.RecalculaDocument();
        if (m.DadesEmpresa.TipusOperacio != etdTPV_Albara) {
            const tTipusDocumentTPV abans = m.DadesEmpresa.TipusOperacio;
            m.DadesEmpresa.TipusOperacio = etdTPV_Albara;
            m.DadesEmpresa.SerieFactura.clear();
            m.RecalculaSegonsCanviTipusDocument(abans);
            if (fPosicio == epTPTBotons) {
                m.PeuCalculaTotals();
                m.FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument(), TextAEnter(m.pTaula),
                                   TextAEnter(EditPersones->text()));
            }
            PosaNomDocument();
        }
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return false;
    }
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    CanviaColors();
    RefrescaDisplay();
    PosaPosicio(fPosicio);
    return true;
}

void TVQTPT::FinalitzaAlbara()
{
    tVQTPC_Dades& m = *Dades;
    const int taula = TextAEnter(m.pTaula);
    try {
        // A delivery note is stored as paid and printed; a room's goes to the hotel as well.
        m.PeuCalculaTotals();
        m.FerGravaDocument(etCobrat, taula, TextAEnter(EditPersones->text()));
        if (m.ImpressoraTPVActivada && !m.ImprimirAlbara())
            Missatge(QStringLiteral("El albarán está registrado, pero no se ha podido imprimir."));
        const tVQTPC_B_DadesTPV& c = m.DocumentAparcat.Capcalera;
        if (c.V_MESA != 0 || c.V_CLI_HOT != 0) {
            if (c.V_CLI_HOT != 0 && c.V_CLIENTE == 0) {
                bool recalcular = false;
                QString nom = c.V_NOMBRE;
                Money dto = c.V_DTO_GRAL;
                m.TraspassaCarrecMarpulMuskeloSiCal(recalcular, nom, dto, true, true);
            }
            m.SerFEstat(eTPC_Carregat);
            CanviaColors();
            PosaPosicio(epTPTBotons);
            setFocus();
            return;
        }
        tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
    } catch (const std::exception& e) {
        Missatge(QString::fromUtf8(e.what()), mtError);
        return;
    }
    PosaTotEnBlancIEnfocaCapcalera();
}

// --- Language of the document ----------------------------------------------------------------

void TVQTPT::CanviaIdiomaDocument()
{
    if (!HiHaDocument())
        return;
    tVQTPC_Dades& m = *Dades;
    // The next configured language after the current one; past the last, none (0).
    int idioma = 0;
    for (int k = m.DadesEmpresa.Idioma + 1; k <= 6; ++k)
        if (!ValorIni(QStringLiteral("I_IDIOMA%1").arg(k).toLatin1().constData()).isEmpty()) {
            idioma = k;
            break;
        }
    const int abans = m.DadesEmpresa.Idioma;
    m.DadesEmpresa.Idioma = idioma;
    try {
        m.PeuCalculaTotals();
        m.FerGravaDocument(m.EstatDocument() <= etReserva ? etOcupat : m.EstatDocument(), TextAEnter(m.pTaula),
                           TextAEnter(EditPersones->text()));
    } catch (const std::exception& e) {
        m.DadesEmpresa.Idioma = abans;
        Missatge(QString::fromUtf8(e.what()), mtError);
    }
    PosaPosicio(fPosicio);
}

// --- Counter sale ------------------------------------------------------------------------------

bool TVQTPT::IniciaVendaMostrador()
{
    tVQTPC_Dades& m = *Dades;
    if (m.VenedorCambrerEscollit < 0) {
        Missatge(QStringLiteral("Elija primero el camarero."));
        return false;
    }
    // A ticket without a table, stored only when it is collected.
    const int venedor = m.VenedorCambrerEscollit;
    m.PosaTotEnBlanc();
    m.VendaMostrador = true;
    m.pTaula.clear();
    m.pVenedorCambrerDocument = venedor;
    m.DadesEmpresa.TipusOperacio = etdTPV_Ticket;
    m.DocumentAparcat.Capcalera.V_ESTADO = etOcupat;
    Reixa->setRowCount(0);
    Reixa->setRowCount(1);
    m.SerFEstat(eTPC_Alta);
    PosaNomDocument();
    CanviaColors();
    return true;
}
