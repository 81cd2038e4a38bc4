// The keyboard sale window: its hooks, its making and layout, its messages and the openers.
#include "VQ.Operacions.TPV.h"

#include "VQ.Operacions.TPV.Intern.h"

using namespace VQTPVIntern;

// Builds the sale window and wires it to its document model, so most code here is setup whose
// callbacks run later. The constructor makes the labels, edits, grid and footer; FormCreate then
// creates the model, hands it the grid, footer and display adapters, and connects lock, grid and
// button events. Layout depends on the footer style held in the model, so EstilPeu, ColocaControls
// and resizeEvent work as a group. Posting goes through replaceable hooks that report failure as
// false plus a text. The pointer below is shared by MostraTPV, which opens the window through it,
// and the destructor, which clears it.
TVQTPV* VQTPV = nullptr;

// Each hook runs one posting call of the model and turns an exception into false with its text in
// error, so a sale window handles a failed posting as a result, not as an exception. On success
// error is left untouched, so callers must go by the returned value and not by whether error is
// empty.
tHooksVendaTPV HooksVendaTPVPerDefecte()
{
    tHooksVendaTPV h;
    h.PassaACobrat = [](tVQTPC_Dades& m, int taula, int persones, const tTPVPagament& p1, const tTPVPagament& p2,
                        Money arrodoniment, Money pendent, QString& error) {
        // The two payments are copied field by field into the model's own structure, followed by
        // rounding and pending. It is a local passed by address, valid only for the duration of
        // the posting call.
        const tVQTPC_Cobraments c{{p1.Import, p1.Codi, p1.Remesa, p1.Autoritzacio},
                                  {p2.Import, p2.Codi, p2.Remesa, p2.Autoritzacio},
                                  arrodoniment,
                                  pendent};
        try {
            m.PassarDocumentACobrat(taula, persones, &c);
            return true;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        return false;
    };
    h.PassaAFacturat = [](tVQTPC_Dades& m, int taula, int persones, QString& error) {
        try {
            m.FerGravaDocument(etFacturat, taula, persones);
            return true;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        return false;
    };
    h.PassaAlbaraAEntregat = [](tVQTPC_Dades& m, int taula, int persones, QString& error) {
        try {
            // A delivery note is stored with the paid state although no payments go with it:
            // unlike PassaACobrat, this path hands over no payment structure.
            m.FerGravaDocument(etCobrat, taula, persones);
            return true;
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        return false;
    };
    return h;
}

// Meant to be called after a hook has returned false. The hook has already reduced the exception
// to a text, so this raises a new one from that text, but only if the session's connection is
// closed; for any other failure it does nothing and the caller carries on.
void ComprovaConnexioTancada(const QString& parError)
{
    if (ConnexioSessioTancada())
        throw Exception(parError);
}

// Zero and negative numbers both count as no table: 5 gives the text naming table 5, while 0 gives
// the one that speaks of the document.
QString TextSenseLiniesACobrar(int parTaula)
{
    return parTaula > 0 ? QStringLiteral("La mesa %1 no tiene ninguna línea: no hay nada que cobrar.").arg(parTaula)
                        : QStringLiteral("El documento no tiene ninguna línea: no hay nada que cobrar.");
}

// Built on the first call and then kept for the life of the program. A reference is returned, so a
// hook replaced through it is what every later caller gets.
tHooksVendaTPV& HooksVendaTPV()
{
    static tHooksVendaTPV h = HooksVendaTPVPerDefecte();
    return h;
}

// Only the controls are made here. The document model does not exist until FormCreate, so nothing
// in this constructor may use fDades.
TVQTPV::TVQTPV(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : tZ72FillaMDIF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("VQTPV"));
    TagDretAccesFinestra = OperacioTPV;
    setWindowTitle(QStringLiteral("TPV"));
    auto label = [this](const char* nom, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(nom));
        return l;
    };
    // The event filter routes the keys and focus changes of each header edit through the window's
    // eventFilter. The length limits what can be typed: 3 for the table means 999 is the highest
    // number that fits.
    auto edit = [this](const char* nom, int longitud) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nom));
        e->setMaxLength(longitud);
        e->installEventFilter(this);
        return e;
    };
    LNumTaulaoClient = label("LNumTaulaoClient", Tx(51003, "Nº Mesa/Cli"));
    EditNumeroTaula = edit("EditNumeroTaula", 3);
    EditNumeroClient = edit("EditNumeroClient", 6);
    // Shares its place with the table edit (ColocaControls puts both at 86, 14), so one of the two
    // has to be hidden. The series edit and the persons edit share a place in the same way.
    EditNumeroClient->hide();
    LCambreroVenedor = label("LCambreroVenedor", Tx(51004, "Nº Cam/Ven"));
    EditNumeroCambreroVenedor = edit("EditNumeroCambreroVenedor", 2);
    LPersonesoSerie = label("LPersonesoSerie", Tx(51012, "Pers/Ser"));
    EditPersones = edit("EditPersones", 3);
    EditSerieFactura = edit("EditSerieFactura", 1);
    EditSerieFactura->hide();
    NomTipusDocument = label("NomTipusDocument", Tx(51007, "Factura"));
    QFont gran = NomTipusDocument->font();
    gran.setBold(true);
    gran.setPixelSize(24);
    NomTipusDocument->setFont(gran);
    PanelClient = label("PanelClient", QString());
    PanelClient->setFrameShape(QFrame::StyledPanel);
    PanelClient->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TexteEstatTaula = label("TexteEstatTaula", QString());
    TexteEstatTaula->setAlignment(Qt::AlignCenter);
    TexteEstatTaula->setAutoFillBackground(true);
    Display = label("Display", QString());
    Display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Display->setAutoFillBackground(true);
    QFont fix(QStringLiteral("Monospace"));
    fix.setStyleHint(QFont::TypeWriter);
    fix.setPixelSize(22);
    fix.setBold(true);
    Display->setFont(fix);
    Reixa = new tZ72StringGrid(this);
    Reixa->setObjectName(QStringLiteral("Reixa"));
    Reixa->SetOpcions(tZ72StringGridOpcions(toGrid_PermetSelect | toGrid_MultiSelect | toGrid_PermetCreixer |
                                            toGrid_PermetInsertar | toGrid_PermetEsborrar | toGrid_PermetFilesEnBlanc |
                                            toGrid_MostraLiniesV | toGrid_MostraLiniesH |
                                            toGrid_ClickCeldaActivaEntraAEditor));
    Reixa->SetDefaultRowHeight(20);
    PeuReixa = new QFrame(this);
    PeuReixa->setObjectName(QStringLiteral("PeuReixa"));
    PeuReixa->setFrameShape(QFrame::Box);
    // The separators are children of the footer frame, so their coordinates are relative to it and
    // they are destroyed with it. ColocaControls gives them their positions.
    for (size_t i = 0; i < fSeparadorsPeu.size(); ++i) {
        auto* sep = new QFrame(PeuReixa);
        sep->setObjectName(QStringLiteral("SeparadorPeu%1").arg(i));
        sep->setFrameShape(QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
        sep->setLineWidth(1);
        sep->setMidLineWidth(1);
        fSeparadorsPeu[i] = sep;
    }
    LObservacions = label("LObservacions", QString());
    LObservacionsArticle = label("LObservacionsArticle", QString());
    LObservacionsArticle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    fPeu = std::make_unique<tVQPeuTPVEtiquetes>();
    // Footer: titles and the value rows A, B and C. The VAT column takes the footers' short
    // caption (39037): text 39583 is the VAT legend documents print, too long for a column.
    const struct {
        const char* titol;
        int id;
        const char* defecte;
        const char* valor;
    } columnes[] = {{"LPeuSumes", 39580, "SUMAS", "Suma"},   {"LPeuDto", 0, "", "Dto"},
                    {"LPeuBImpo", 39582, "B. IMPONIBLE", "Base"}, {"LPeuIVA", 39037, "IVA", "TotIva"},
                    {"LPeuREQ", 0, "R. EQUIVAL.", "TotRe"}};
    // An id of 0 means the title has no translated text and the fixed caption is used. Each column
    // adds its title and three value labels, registered under the upper-case name: "Suma" with row
    // "A" is found as SUMAA. Lookups in the map must therefore convert the name to upper case
    // first.
    for (const auto& c : columnes) {
        auto* t = new QLabel(c.id ? Tx(c.id, c.defecte) : QString::fromUtf8(c.defecte), PeuReixa);
        t->setObjectName(QString::fromLatin1(c.titol));
        t->setAlignment(Qt::AlignRight);
        fPeu->Etiquetes.insert(QString::fromLatin1(c.titol).toUpper(), t);
        for (const char* fila : {"A", "B", "C"}) {
            const QString nom = QString::fromLatin1(c.valor) + QString::fromLatin1(fila);
            auto* v = new QLabel(PeuReixa);
            v->setObjectName(nom);
            v->setAlignment(Qt::AlignRight);
            fPeu->Etiquetes.insert(nom.toUpper(), v);
        }
    }
    // The percentage labels have no title of their own; they are placed inside the VAT and
    // surcharge columns, to the left of the amounts.
    for (const char* n : {"IvaA", "IvaB", "IvaC", "ReA", "ReB", "ReC"}) {
        auto* v = new QLabel(PeuReixa);
        v->setObjectName(QString::fromLatin1(n));
        v->setAlignment(Qt::AlignRight);
        fPeu->Etiquetes.insert(QString::fromLatin1(n).toUpper(), v);
    }
    auto* tt = new QLabel(Tx(39585, "TOTAL"), PeuReixa);
    tt->setObjectName(QStringLiteral("LPeuTotal"));
    tt->setAlignment(Qt::AlignRight);
    fPeu->Etiquetes.insert(QStringLiteral("LPEUTOTAL"), tt);
    auto* total = new QLabel(PeuReixa);
    total->setObjectName(QStringLiteral("ImportTotal"));
    total->setAlignment(Qt::AlignRight);
    QFont negreta = total->font();
    negreta.setBold(true);
    negreta.setPixelSize(16);
    total->setFont(negreta);
    fPeu->Etiquetes.insert(QStringLiteral("IMPORTTOTAL"), total);
}

// The global pointer is cleared only if it still refers to this window, so destroying one instance
// can't wipe the pointer to another. Releasing the lock here lets other terminals open the table
// even when the window goes away with a document on it.
TVQTPV::~TVQTPV()
{
    if (VQTPV == this)
        VQTPV = nullptr;
    fBloqueig.Release_Lock();
}

QString TVQTPV::TextPeu(const QString& parNom) const { return fPeu->Text(parNom); }

// An index outside 0..4 gives 0 instead of reading past the array.
int TVQTPV::TextBoto2Lin(int parBoto) const
{
    return parBoto >= 0 && parBoto < 5 ? fTextBotons[size_t(parBoto)] : 0;
}

// The order matters: the base class comes first because the fifth button is placed from the
// geometry of Boto2LinD, the model is made before its callbacks are set, and the adapters are in
// place before EstilPeu makes the model write its totals. Blanking, position and focus come last,
// when everything they touch exists.
void TVQTPV::FormCreate()
{
    tZ72FillaMDIF::FormCreate();
    Boto2LinE = new tZ72Boto2Lin(this);
    Boto2LinE->setObjectName(QStringLiteral("Boto2LinE"));
    Boto2LinE->setGeometry(Boto2LinD->geometry().translated(Boto2LinD->width() + 2, 0));
    Boto2LinE->show();
    BotoConfig->hide();
    setMinimumSize(1000, 500);

    fDades = std::make_unique<tVQTPC_Dades>();
    // The connection was lost and, meanwhile, another terminal opened the table shown: what this
    // screen holds is never written over that terminal's lines.
    fBloqueig.OnPerdut = [this](const QString& parId) {
        // Read before the screen is blanked, since the message below still has to name the table
        // that was lost.
        const int taula = fDades->DocumentAparcat.Capcalera.V_MESA;
        QString qui;
        // Finding out who holds the lock is another request on a connection that has just failed.
        // If it throws, the name stays empty and the message shows "?" instead of being lost.
        try {
            qui = fBloqueig.Get_QuiBloqueja(parId, tZ72BD_Empresa).trimmed();
        } catch (const Exception&) {
        }
        PosaTotEnBlancIEnfocaCapcalera();
        Missatge(0,
                 QStringLiteral("Se perdió la conexión con el servidor de datos y, mientras tanto, la mesa %1 se ha "
                                "abierto en otro terminal (usuario %2): lo que no estaba guardado en esta pantalla no "
                                "se ha guardado. Vuelva a abrir la mesa."),
                 {QString::number(taula), qui.isEmpty() ? QStringLiteral("?") : qui}, mtWarning, 4);
    };
    // Taken again on connecting again, but another terminal may have opened, changed and parked
    // the table while it was free: then the table is shown as stored, before anything is written.
    fBloqueig.OnRepres = [this](const QString&) {
        if (!fDades->DocumentCanviatPerAltreTerminal())
            return true;
        MostraDocumentCanviat();
        return false;
    };
    fReixaModel = std::make_unique<tVQReixaTPVGrid>(Reixa);
    fDisplay = std::make_unique<tVQDisplayEtiqueta>(Display);
    // The model gets plain pointers while the window keeps ownership in its unique_ptr members, so
    // replacing an adapter means giving the model the new pointer too.
    fDades->Reixa = fReixaModel.get();
    fDades->PeuReixa = fPeu.get();
    fDades->Display = fDisplay.get();
    fDades->LObservacions = &fObsClient;
    fDades->LObsArticulo = &fObsArticle;
    fDades->VenedorCambrerEscollitPotRectificarAltres = true;
    fDades->OnPosaTitolPrimersSegons = nullptr;
    fDades->fModus = moNormalExecucio;
    fDades->OnMostraTotalsPerIva = [this](tAcumulats& a, const tKDPercentatgesIVA& i, bool g) {
        MostraTotalsPerIva(a, i, g);
    };
    fDades->OnMostraMissatge = [this](int id, const QStringList& args) {
        QString t = DonaTextIdioma(id);
        if (t.isEmpty() || t == QString::number(id))
            t = QStringLiteral("%1").arg(id);
        for (const QString& a : args)
            t = t.arg(a);
        MostraMissatge(t, mtWarning, 4, 0, windowTitle(), bdAceptar);
    };
    fDades->OnPreguntaMissatge = [this](int id, const QStringList& args) {
        QString t = DonaTextIdioma(id);
        if (t.isEmpty() || t == QString::number(id))
            t = QString::number(id);
        for (const QString& a : args)
            t = t.arg(a);
        // Only the reply 6 counts as a yes. Any other result, including the default button bdNo,
        // makes the model take the question as refused.
        return MostraMissatge(t, mtConfirmation, 3, 0, windowTitle(), bdNo) == 6;
    };
    fDades->OnCarregaDocumentAparcat = [this](int n) {
        // Loading is put off to the next turn of the event loop because the request comes from
        // inside the model, and blanking the window at once would change the document under the
        // call still running. With the window as the timer's context, the load is dropped if the
        // window is destroyed first.
        QTimer::singleShot(0, this, [this, n] {
            PosaTotEnBlancIEnfocaCapcalera();
            // The button bar gets the focus only if the document was loaded; after a failed load
            // the cursor stays in the header, where the blanking left it.
            if (FerCarregaDocumentSegonsID(n)) {
                PosaPosicio(epBotons);
                BotoINT->setFocus();
            }
        });
    };

    const struct {
        int col;
        int amplada;
    } amplades[] = {{0, 120}, {1, 277}, {2, 60}, {3, 27}, {4, 27}, {5, 114}, {6, 114}, {7, 140}};
    Reixa->SetColCount(14);
    Reixa->SetRowCount(1);
    for (const auto& a : amplades)
        Reixa->SetColWidths(a.col, a.amplada);
    Reixa->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int c, int r, tZ72GridPropietatsCelda& p) {
        ReixaObtePropietatsCelda(c, r, p);
    };
    Reixa->OnValidaCell = [this](tZ72StringGrid*, int c, int r, QString& t, bool m) {
        return ReixaValidaCell(c, r, t, m);
    };
    Reixa->OnCellSelect = [this](tZ72GridAbstracte*, int, int) {
        // Leaving the discount cell ends a general discount question.
        if (fEstaPreguntantDescompteGeneral && Reixa->Col() != fDades->kColTPVDTO)
            fEstaPreguntantDescompteGeneral = false;
        // The cursor also moves when code fills or clears the grid. Without this test such a move
        // would change the window's position while the user is still in the header or on the bar.
        if (Reixa->hasFocus() || Reixa->MostrantInplaceEdit())
            PosaPosicio(PosicioDeColumna(Reixa->Col(), fPosicioTPV));
    };
    Reixa->OnEnter = [this](tZ72StringGrid*) {
        // A loaded document may have lost its lock since it was shown, so it is checked before any
        // line can be edited. If it can't be worked on, the user is sent back to the bar and the
        // grid gets no editing position.
        if (fDades->fEstat() == eTPC_Carregat && !ComprovaDocumentLliure()) {
            PosaPosicio(epBotons);
            BotoINT->setFocus();
            return;
        }
        PosaPosicio(PosicioDeColumna(Reixa->Col(), epReixaCodi));
    };
    Reixa->OnPolsatRetroCol1Fila1 = [this](tZ72StringGrid*) { EditPersones->setFocus(); };
    ConnectaLecturaBascula();
    ConnectaBotons();
    ColocaControls();
    fDades->ObraTaules();
    EstilPeu(epPeuNormal);
    PosaTotEnBlanc();
    CanviaColors();
    PosaPosicio(epNumeroTaula);
    EditNumeroTaula->setFocus();
}

// The style is stored first because ColocaControls reads it for heights and rows, and the totals
// are written again last because the set of visible rows has changed. Rows A and B show only in
// the large style; row C is visible in both.
void TVQTPV::EstilPeu(tVQTPC_EstilPeu parEstil)
{
    fDades->EstilPeu = parEstil;
    const bool gran = parEstil == epPeuGran;
    for (const char* n : {"SumaA", "SumaB", "DtoA", "DtoB", "BaseA", "BaseB", "IvaA", "IvaB", "TotIvaA", "TotIvaB",
                          "ReA", "ReB", "TotReA", "TotReB"})
        if (QLabel* l = fPeu->Etiquetes.value(QString::fromLatin1(n).toUpper()))
            l->setVisible(gran);
    ColocaControls();
    fDades->PeuPosaTotals();
}

void TVQTPV::ConnectaBotons()
{
    const std::array<tZ72Boto2Lin*, 5> b = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE};
    for (int i = 0; i < 5; ++i)
        connect(b[size_t(i)], &QAbstractButton::clicked, this, [this, i] { ClickBoto2Lin(i); });
    // Wraps a command so that a second click is ignored while one is running, which can happen
    // because a message box or dialog keeps processing events. The early return comes before the
    // scope guard is made, so an ignored click does not clear the flag of the command in progress.
    // The guard clears it on every way out, exceptions included.
    auto guardat = [this](void (TVQTPV::*f)()) {
        return [this, f] {
            if (fSemaforProcessant)
                return;
            fSemaforProcessant = true;
            auto fi = qScopeGuard([this] { fSemaforProcessant = false; });
            (this->*f)();
        };
    };
    connect(BotoFIN, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoFINClick));
    connect(BotoINT, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoINTClick));
    connect(BotoINI, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoINIClick));
    connect(BotoSUP, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoSUPClick));
    connect(BotoINS, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoINSClick));
    connect(BotoF4, &QAbstractButton::clicked, this, guardat(&TVQTPV::BotoF4Click));
    // F3 acts only in the table field and in the code column. In the table field the live map is
    // used when its hook is set, otherwise a message says it is not available.
    connect(BotoF3, &QAbstractButton::clicked, this, [this] {
        if (fPosicioTPV == epNumeroTaula && OnMostraEstatTaulesTPV)
            OnMostraEstatTaulesTPV();
        else if (fPosicioTPV == epNumeroTaula)
            NoDisponible(Tx(51248, "el plano de mesas en vivo"));
        else if (fPosicioTPV == epReixaCodi)
            BuscaArticleF3();
    });
    // Stepping between documents works only from the bar, starting from the table and document
    // number on the screen. An empty or non-numeric table edit counts as table 0.
    connect(BotoANTERIOR, &QAbstractButton::clicked, this, [this] {
        if (fPosicioTPV == epBotons)
            FerCarregaDocumentSegonsTaula(tTPCF_Anterior, EditNumeroTaula->text().toInt(),
                                          fDades->DocumentAparcat.Capcalera.V_NUM_CAP);
    });
    connect(BotoSEGUENT, &QAbstractButton::clicked, this, [this] {
        if (fPosicioTPV == epBotons)
            FerCarregaDocumentSegonsTaula(tTPCF_Seguent, EditNumeroTaula->text().toInt(),
                                          fDades->DocumentAparcat.Capcalera.V_NUM_CAP);
    });
    connect(BotoESC, &QAbstractButton::clicked, this, [this] { close(); });
}

// Called on each resize and style change, possibly before FormCreate has finished, hence the null
// tests on the buttons and the model. The vertical layout is worked out upwards from the button
// bar, with the grid taking what is left.
void TVQTPV::ColocaControls()
{
    if (!Reixa || !BotoINT)
        return;
    const int w = width();
    const int baix = Boto2LinA ? Boto2LinA->y() - 8 : height() - 60;
    LNumTaulaoClient->setGeometry(13, 18, 72, 18);
    EditNumeroTaula->setGeometry(86, 14, 40, 22);
    EditNumeroClient->setGeometry(86, 14, 60, 22);
    LCambreroVenedor->setGeometry(13, 43, 72, 18);
    EditNumeroCambreroVenedor->setGeometry(86, 39, 32, 22);
    LPersonesoSerie->setGeometry(13, 68, 72, 18);
    EditPersones->setGeometry(86, 65, 40, 22);
    EditSerieFactura->setGeometry(86, 65, 22, 22);
    NomTipusDocument->setGeometry(14, 118, 180, 32);
    PanelClient->setGeometry(200, 14, 300, 100);
    // The display is between 200 and 429 wide. At a window width of 1000, 460 is available and 429
    // is used, so it starts at x 551, clear of the customer panel that ends at 500.
    const int dw = std::min(429, std::max(200, w - 540));
    Display->setGeometry(w - dw - 20, 14, dw, 80);
    TexteEstatTaula->setGeometry(w - 180, 110, 160, 22);
    const bool gran = fDades && fDades->EstilPeu == epPeuGran;
    // The heights follow from the rows: the last one starts at 65 in the large style and at 25 in
    // the normal one, and is 18 tall, so it ends at 83 or 43.
    const int altPeu = gran ? 87 : 47;
    // The 22 pixels kept free hold the two observation labels. With baix at 600 and the normal
    // footer, peuY is 531 and the grid is 371 tall, ending at 527, four pixels above the footer.
    const int peuY = baix - 22 - altPeu;
    Reixa->setGeometry(13, 156, w - 26, std::max(80, peuY - 160));
    PeuReixa->setGeometry(13, peuY, w - 26, altPeu);
    LObservacions->setGeometry(13, baix - 20, (w - 26) / 2, 18);
    LObservacionsArticle->setGeometry(w / 2, baix - 20, w / 2 - 13, 18);
    // Footer columns, right edges.
    const int pw = PeuReixa->width();
    // On a narrow window the columns draw closer, so that the last one ends left of the total
    // with room for its amount.
    int s[] = {Reixa->ColWidths(0) + 2, 0, 0, 0, 0, 0};
    // With the first grid column at 120 the edges become 122, 242, 362, 502, 657 and 812. The
    // second only reserves room before the discount column; no separator or label uses it.
    for (size_t i = 1; i < std::size(s); ++i)
        s[i] = s[i - 1] + (i <= 2 ? 120 : i == 3 ? 140 : 155);
    // Least widths: none for the empty column after the sums, an amount in each other one, the
    // base's title over its amounts, the rates left of the VAT and surcharge amounts.
    const int import = PeuReixa->fontMetrics().horizontalAdvance(QStringLiteral("99.999,99")) + 12;
    const QLabel* titolBase = fPeu->Etiquetes.value(QStringLiteral("LPEUBIMPO"));
    const int minims[] = {0, 0, import,
                          std::max(import, titolBase ? titolBase->fontMetrics().horizontalAdvance(titolBase->text()) + 12 : 0),
                          43 + import, 43 + import};
    // The limit keeps the last edge 10 pixels left of the total's title, which is 110 wide and
    // ends 10 pixels before the border. In a window 1000 wide the footer is 974 and the limit 844,
    // so 812 already fits.
    EstrenySeparadorsPeu(s, minims, int(std::size(s)), pw - 10 - 120);
    const int s0 = s[0], s2 = s[2], s3 = s[3], s4 = s[4], s5 = s[5];
    const int vores[] = {s0, s2, s3, s4, s5};
    for (size_t i = 0; i < fSeparadorsPeu.size(); ++i)
        if (fSeparadorsPeu[i])
            fSeparadorsPeu[i]->setGeometry(vores[i] - 2, 3, 4, std::max(10, altPeu - 6));
    // Places a label by its right edge, since the amounts are right-aligned under their titles.
    // With s0 at 122, LPeuSumes ends at 116 and starts at 6. A name missing from the map is
    // skipped.
    auto posa = [this](const QString& nom, int dreta, int y, int amplada = 110) {
        if (QLabel* l = fPeu->Etiquetes.value(nom.toUpper()))
            l->setGeometry(dreta - amplada, y, amplada, 18);
    };
    posa(QStringLiteral("LPeuSumes"), s0 - 6, 3);
    posa(QStringLiteral("LPeuDto"), s2 - 7, 3);
    posa(QStringLiteral("LPeuBImpo"), s3 - 6, 3);
    posa(QStringLiteral("LPeuIVA"), s4 - 6, 3);
    posa(QStringLiteral("LPeuREQ"), s5 - 6, 3);
    posa(QStringLiteral("LPeuTotal"), pw - 10, 3);
    const int filesY[] = {gran ? 65 : 0, 45, gran ? 25 + 40 : 25};
    const char* lletres[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        // In the large style rows A, B and C stand at 25, 45 and 65. In the normal style C moves
        // up to 25, the same place as A, which works only because EstilPeu hides A and B.
        const int y = i == 2 ? (gran ? 65 : 25) : (i == 0 ? 25 : 45);
        Q_UNUSED(filesY);
        const QString f = QString::fromLatin1(lletres[i]);
        posa(QStringLiteral("Suma") + f, s0 - 6, y);
        posa(QStringLiteral("Dto") + f, s2 - 6, y);
        posa(QStringLiteral("Base") + f, s3 - 6, y);
        posa(QStringLiteral("Iva") + f, s3 + 43, y, 50);
        posa(QStringLiteral("TotIva") + f, s4 - 6, y);
        posa(QStringLiteral("Re") + f, s4 + 43, y, 50);
        posa(QStringLiteral("TotRe") + f, s5 - 6, y);
    }
    if (QLabel* t = fPeu->Etiquetes.value(QStringLiteral("IMPORTTOTAL")))
        t->setGeometry(pw - 200, gran ? 25 : 22, 190, 22);
    // The base class lays out its own buttons, so the fifth has to follow Boto2LinD again each
    // time, two pixels to its right.
    if (Boto2LinE && Boto2LinD)
        Boto2LinE->setGeometry(Boto2LinD->geometry().translated(Boto2LinD->width() + 2, 0));
    for (tZ72Boto2Lin* b : {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE})
        if (b)
            AjustaCaptionBoto(b);
}

void TVQTPV::resizeEvent(QResizeEvent* e)
{
    tZ72FillaMDIF::resizeEvent(e);
    ColocaControls();
}

void TVQTPV::ObraTaules() { tZ72FillaMDIF::ObraTaules(); }

// The screen is blanked too, so that no document stays on view for editing once the tables are
// closed.
void TVQTPV::TancaTaules()
{
    tZ72FillaMDIF::TancaTaules();
    PosaTotEnBlancIEnfocaCapcalera();
}

// The default text is used when the language table has nothing for the id, which shows as an empty
// text or as the id's own digits. Arguments fill the markers in order, the first taking the lowest
// number. If parBotons has its lowest bit set the default button is No: 3 gives bdNo, 4 gives
// bdAceptar.
int TVQTPV::Missatge(int parId, const QString& parDefecte, const QStringList& parArgs, int parTipus, int parBotons)
{
    QString t = DonaTextIdioma(parId);
    if (t.isEmpty() || t == QString::number(parId))
        t = parDefecte;
    for (const QString& a : parArgs)
        t = t.arg(a);
    return MostraMissatge(t, parTipus, parBotons, 0, windowTitle(), parBotons & 1 ? bdNo : bdAceptar);
}

void TVQTPV::NoDisponible(const QString& parQue)
{
    MostraMissatge(Tx(51199, "No disponible todavía: %1").arg(parQue), mtInformation, 4, 0, windowTitle(), bdAceptar);
}

// --- Openers ---------------------------------------------------------------------------------------

void TVQTPV::MostraTPV(const QString& parTaula)
{
    // Has to be read before the opener runs, because the opener can set the pointer. The pointer
    // is tested again afterwards, and the table is passed on only while the window waits for a
    // number, so a document in progress is not replaced.
    const bool existia = VQTPV != nullptr;
    ObreFinestraMDI(VQTPV, OperacioTPV);
    if (existia && VQTPV && !parTaula.trimmed().isEmpty() && VQTPV->fPosicioTPV == epNumeroTaula) {
        VQTPV->EditNumeroTaula->setText(parTaula.trimmed());
        VQTPV->ValidaTaula(parTaula.trimmed());
    }
}

// Without the global data or its main thread there is no user setting to read, and the answer is
// the keyboard window. The setting is trimmed and upper-cased first, so " t " counts as T; an
// empty or unknown value also means keyboard.
bool UsuariTPVTactil()
{
    if (!ExisteixGLOB() || !GLOB().ThreadPrincipal)
        return false;
    const QString tipus = GLOB().ThreadPrincipal->ValorUSU(QStringLiteral("U_TIPTPV")).toString().trimmed().toUpper();
    return tipus == QLatin1String("T") || tipus == QLatin1String("H") || tipus == QLatin1String("V");
}

void MostraFinestraTPVSegonsUsuari()
{
    if (!UsuariTPVTactil()) {
        TVQTPV::MostraTPV();
        return;
    }
    // The touch window is reached only through this hook, so this code does not depend on it. The
    // keyboard window is not opened as a substitute when the hook is unset.
    if (OnMostraTPVTactil) {
        OnMostraTPVTactil();
        return;
    }
    MostraMissatge(Tx(51199, "No disponible todavía: %1").arg(Tx(51249, "el TPV táctil")), mtInformation, 4, 0,
                   QStringLiteral("TPV"), bdAceptar);
}
