#include "KD.Operacions.VECL5.h"

#include "KD.Defs.Funcions.h"
#include "KD.Defs.ReixaLinies.h"
#include "KD.Operacions.Vendes.Linies.h"
#include "KD.Operacions.Vendes.h"
#include "Z72.Controls.Boto.h"
#include "Z72.Controls.GridAbstracte.h"
#include "Z72.Controls.Label.h"
#include "Z72.Controls.SGrid.h"
#include "Z72.Core.DadesDeThread.h"
#include "Z72.Core.Glob.h"
#include "Z72.Core.TipusDada.h"
#include "Z72.Finestres.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.System.h"
#include "Z72.Util.Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMap>
#include <QPointer>
#include <QTimer>

using namespace kdvecl;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
QString T(int id, const char* defecte)
{
    const QString t = DonaTextIdioma(id);
    return t.isEmpty() || t == QString::number(id) ? L(defecte) : t;
}
constexpr TColor kVerd = 358917;
constexpr TColor kVermell = 234;

tZ72DadesDeThread* Ctx() { return ExisteixGLOB() ? GLOB().ThreadPrincipal.get() : nullptr; }
bool OpcioINI(const char* camp)
{
    tZ72DadesDeThread* t = Ctx();
    return t && t->ConnexioEmpresa().Connected() &&
           t->ValorINI(QString::fromLatin1(camp)).toString().trimmed().toUpper() == u"S";
}

}  // namespace

TKDVECL5F::TKDVECL5F(QWidget* aOwner, int parNumFinestra, const tZ72Opcions& parOpcions)
    : TZ72TRAREspecialF(aOwner, parNumFinestra, parOpcions)
{
    setObjectName(QStringLiteral("KDVECL5F"));
    auto op = [this](const char* c) { return Opcions.fBuscaValorOpcio(QString::fromLatin1(c)); };
    EstatCompraVenda = tEstatCompraVenda(op("EstatCompraVenda").toInt());
    NumClientProveidor = std::abs(op("NumClientProveidor").toInt());
    TipusDocument = tTipusDocument(op("TipusDocument").toInt());
    FSerie = op("Serie").toString();
    NumDoc = op("NumDoc").toString();
    TipusFinestraInsert = tVECLTipusFinestraInsert(op("TipusFinestraInsert").toInt());
    ProcesImportDocAutomatic = op("ImportarDocAutomaticament").toBool();
    FSerieDocumentsAImportar = SerieDocumentsAImportar(FSerie);

    ReixaDoc = new tZ72StringGrid(this);
    ReixaDoc->setObjectName(QStringLiteral("ReixaDoc"));
    ReixaDoc->setGeometry(16, 56, 880, 420);
    CBIncorporarPartides = new QCheckBox(L("Incorporar Numeros de Partida"), this);
    CBIncorporarPartides->setObjectName(QStringLiteral("CBIncorporarPartides"));
    CBIncorporarPartides->setGeometry(16, 480, 300, 22);
    CBIncorporarPartides->hide();
    resize(912, 560);
    connect(BotoINT, &QAbstractButton::clicked, this, [this] { BotoINTClick(); });
    if (Boto2LinA)
        connect(Boto2LinA, &QAbstractButton::clicked, this, [this] {
            Boto2LinAClick(QApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
        });

    ReixaDoc->OnObtePropietatsCelda = [this](tZ72GridAbstracte*, int parCol, int parRow, tZ72GridPropietatsCelda& p) {
        Q_UNUSED(parRow);
        int id = -1;
        for (int i = 0; i < kdNumIdsImport; ++i)
            if (ConfCol5.Posicio[size_t(i)] == parCol)
                id = i;
        const bool historic = TipusFinestraInsert == tfi_GenAutoComandesVenda;
        const bool documents = TipusFinestraInsert == tfi_InsertaDocuments;
        const bool venda = EstatCompraVenda == eVenda;
        p.Visible = false;
        p.Enabled = true;
        p.Editable = false;
        auto vis = [&](int titol, tZ72TipusDada tipus, int llarg, int dec = 0) {
            static const QMap<int, const char*> defectes{
                {40255, "T"},          {40256, "Número"},        {40257, "Fecha"},       {40268, "F.Entrega"},
                {40259, "Ven."},       {40260, "Dto."},          {40261, "D.PP"},        {40262, "Forma cobro"},
                {40263, "Forma pago"}, {40264, "Código"},        {40265, "Descripción"}, {39934, "Últ. venta"},
                {39936, "Cant. vendida"}, {40270, "Ref. proveedor"}, {40266, "Cantidad"}, {40267, "*"}};
            p.Visible = true;
            p.TitolNumIdioma = 0;
            p.TitolText = T(titol, defectes.value(titol, ""));
            p.Tipus = tipus;
            p.Longitud = llarg;
            p.Decimals = dec;
        };
        switch (id) {
        case iiTipus: if (documents) vis(40255, tCaracter, 2); break;
        case iiNumMostrat: if (documents) vis(40256, tNumeric, 6); break;
        case iiData: if (documents) vis(40257, tData, 10); break;
        case iiDataEntrega: if (documents && venda) vis(40268, tData, 10); break;
        case iiVenedor: if (documents && venda) vis(40259, tNumericPositiu, 3); break;
        case iiDtoGen: if (documents) vis(40260, tNumeric, 4, 1); break;
        case iiDtoPP: if (documents) vis(40261, tNumeric, 4, 1); break;
        case iiForPago: if (documents) { vis(venda ? 40262 : 40263, tCaracter, 7); p.AmpladaPixelsForcada = 73; } break;
        case iiCodi: vis(40264, tCaracter, 13); break;
        case iiDescripcio: vis(40265, tCaracter, 30); p.AmpladaPixelsForcada = 200; break;
        case iiUltimaVenda: if (historic) vis(39934, tData, 8); break;
        case iiQuantVenuda: if (historic) vis(39936, tNumeric, 9, 2); break;
        case iiRefProveidor: if (!venda) vis(40270, tCaracter, 16); break;
        case iiQuantitat:
            vis(40266, tNumeric, 9, 2);
            p.Editable = historic && !ReixaDoc->Cells(ConfCol5.Posicio[iiCodi], parRow).trimmed().isEmpty();
            break;
        case iiMarca: if (!historic) vis(40267, tCaracter, 2); break;
        default: break;
        }
    };
}

int TKDVECL5F::CarregaLinies()
{
    fParametres = Parametres();
    fCapcalera = Capcalera();
    Files.clear();
    if (tZ72DadesDeThread* t = Ctx())
        CarregaLiniesImport(*t, fParametres, Files);
    fSeleccio = std::make_unique<tKDSeleccioImport>(Files, fParametres, fCapcalera);
    fSeleccio->OnPregunta = [this](int parText) {
        return ProcesImportDocAutomatic || !FinestraVECL || FinestraVECL->Confirma(parText);
    };
    OmpleReixa();
    if (!Files.isEmpty())
        return 0;
    const bool venda = EstatCompraVenda == eVenda;
    switch (TipusFinestraInsert) {
    case tfi_StockMinim: return 40273;
    case tfi_GenAutoComandesVenda: return 39931;
    default: return NumDoc.isEmpty() ? (venda ? 40271 : 40272) : (venda ? 40275 : 40274);
    }
}

void TKDVECL5F::FormCreate()
{
    TZ72TRAREspecialF::FormCreate();
    resize(std::max(width(), 912), std::max(height(), 560));
    const bool venda = EstatCompraVenda == eVenda;
    ConfCol5 = ConstrueixConfCol5(TipusFinestraInsert, EstatCompraVenda, OpcioINI("I_CAN_CAJ"), OpcioINI("I_MULTIALM"));
    ReixaDoc->SetColCount(ConfCol5.Columnes);
    if (TipusFinestraInsert == tfi_GenAutoComandesVenda)
        ReixaDoc->SetOpcions(tZ72StringGridOpcions(toGrid_MostraLiniesV | toGrid_MostraLiniesH |
                                                   toGrid_ClickCeldaActivaEntraAEditor));
    else
        ReixaDoc->SetOpcions(tZ72StringGridOpcions(toGrid_CursorLineaEntera | toGrid_MostrarCursorQuanNoEnfocat |
                                                   toGrid_PermetSelect | toGrid_MostraLiniesV | toGrid_MostraLiniesH));
    setWindowTitle(venda ? T(39529, "Documentos") : T(39728, "Documentos de compra"));
    if (Titol) {
        const int titol = TipusFinestraInsert == tfi_GenAutoComandesVenda ? 39923
                          : TipusFinestraInsert == tfi_StockMinim       ? 40269
                                                                         : 40250;
        Titol->setText(T(titol, titol == 39923 ? "Pedido desde histórico de ventas"
                                : titol == 40269 ? "Propuesta de compra por stock mínimo"
                                                 : "Importar Documento"));
        QPalette p = Titol->palette();
        p.setColor(QPalette::WindowText, QColorDeTColor(venda ? kVerd : kVermell));
        Titol->setPalette(p);
        Titol->adjustSize();
        Titol->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        Titol->setGeometry(16, Titol->y(), width() - 32, Titol->height());
    }
    ReixaDoc->setGeometry(16, 56, width() - 32, height() - 140);
    ReixaDoc->setFocus();
}

void TKDVECL5F::OmpleReixa()
{
    ReixaDoc->SetRowCount(std::max<int>(1, int(Files.size())));
    for (int f = 0; f < Files.size(); ++f)
        for (int i = 0; i < kdNumIdsImport; ++i)
            if (ConfCol5.Posicio[size_t(i)] >= 0)
                ReixaDoc->SetCells(ConfCol5.Posicio[size_t(i)], f, Files[f][size_t(i)]);
    ReixaDoc->AplicaColWidthsiTitols();
    ReixaDoc->update();
}

tKDParametresImport TKDVECL5F::Parametres() const
{
    tKDParametresImport p;
    p.TipusFinestra = TipusFinestraInsert;
    p.Costat = EstatCompraVenda;
    p.Tipus = TipusDocument;
    p.Serie = FSerie;
    p.NumDoc = NumDoc;
    p.Part = NumClientProveidor;
    p.Caixes = OpcioINI("I_CAN_CAJ");
    p.PreusEspecials = OpcioINI("I_PREC_ESP");
    p.ImpostEspecial = OpcioINI("I_S_CARNIC") || OpcioINI("I_AZUCAR");
    p.Tarifa = EstatCompraVenda == eVenda ? 0 : -1;
    if (FinestraVECL) {
        p.NumeroDesti = FinestraVECL->Valor(L("L_NUM_DOC"));
        p.DtoGenDesti = TextAMoneda(FinestraVECL->Valor(L("L_DTO_GEN")));
    }
    return p;
}

tKDCapcaleraImport TKDVECL5F::Capcalera() const
{
    tKDCapcaleraImport c;
    c.Part = NumClientProveidor;
    if (!FinestraVECL)
        return c;
    c.DtoGen = TextAMoneda(FinestraVECL->Valor(L("L_DTO_GEN")));
    c.DtoPP = TextAMoneda(FinestraVECL->Valor(L("L_DTO_PP")));
    c.ForPago = FinestraVECL->Valor(L("L_FOR_PAGO")).trimmed();
    c.Banc = FinestraVECL->Valor(L("L_REM_BCO")).trimmed().toInt();
    c.Venedor = FinestraVECL->Valor(L("L_NUM_VEN")).trimmed().toInt();
    tKDLinies& d = FinestraVECL->LiniesReixa();
    c.Buit = true;
    for (int f = 0; f < d.Files(); ++f) {
        if (!d.Cella(kdcCodi, f).trimmed().isEmpty() || !d.Cella(kdcDescripcio, f).trimmed().isEmpty())
            c.Buit = false;
        if (!d.Cella(kdcCodi, f).trimmed().isEmpty())
            c.IvasEnUs[size_t(NormalitzaTipusIva(d.Cella(kdcTipusIva, f).trimmed().toInt()))] = true;
    }
    // An empty header takes the first origin's conditions without asking.
    if (c.Buit && !Files.isEmpty()) {
        c.DtoGen = TextAMoneda(Files.first()[iiDtoGen]);
        c.DtoPP = TextAMoneda(Files.first()[iiDtoPP]);
        c.ForPago = Files.first()[iiForPago];
        c.Banc = Files.first()[iiBanc].toInt();
        c.Venedor = Files.first()[iiVenedor].toInt();
    }
    return c;
}

void TKDVECL5F::Boto2LinAClick(bool parDocument)
{
    const int fila = ReixaDoc->Row();
    if (!fSeleccio || fila < 0 || fila >= Files.size())
        return;
    if (!fSeleccio->CanviaSeleccio(fila, parDocument) && fSeleccio->DarrerMissatge && FinestraVECL)
        FinestraVECL->Avisa(fSeleccio->DarrerMissatge);
    OmpleReixa();
    const int seguent = fSeleccio->Grup(fila, parDocument).second;
    ReixaDoc->SetRow(std::min<int>(seguent, int(Files.size()) - 1));
    ReixaDoc->setFocus();
}

bool TKDVECL5F::Importa()
{
    if (!FinestraVECL || !Ctx())
        return false;
    tKDLinies& desti = FinestraVECL->LiniesReixa();
    if (TipusFinestraInsert == tfi_InsertaDocuments) {
        tKDTaulaImportades* taula = FinestraVECL->TaulaImportades(true);
        if (!taula)
            return false;
        tKDImportaLinies imp(*Ctx(), *taula, fParametres);
        const tKDResultatImport r = imp.Importa(Files, desti);
        if (!r.Fet) {
            FinestraVECL->AvisaError(T(95001, "No se ha podido importar: %s").replace(L("%s"), r.Error));
            OmpleReixa();
            return false;
        }
    } else {
        // Stock proposals and the history: new lines only, no other document changes.
        if (TipusFinestraInsert == tfi_GenAutoComandesVenda) {
            if (!FinestraVECL->Confirma(40288))
                return true;
            for (tKDFilaImport& f : Files)
                if (TextAMoneda(f[iiQuantitat]) != Money())
                    f[iiMarca] = L("*");
        }
        if (desti.Files() == 0)
            desti.InsereixFila(0);
        int fila = desti.Files() - 1;
        for (const tKDFilaImport& f : Files) {
            if (f[iiMarca] != u"*")
                continue;
            desti.PosaCella(kdcCodi, fila, f[iiCodi]);
            desti.PosaCella(kdcDescripcio, fila, f[iiDescripcio]);
            if (!f[iiCodi].trimmed().isEmpty()) {
                desti.PosaCella(kdcTipusIva, fila, f[iiTipusIva]);
                desti.PosaCella(kdcQuantitat, fila, f[iiQuantitat]);
                desti.PosaCella(kdcSeccio, fila, f[iiSeccio]);
                desti.PosaCella(kdcRefProveidor, fila, f[iiRefProveidor]);
            }
            desti.InsereixFila(++fila);
        }
    }
    FinestraVECL->LiniesImportadesAfegides();
    return true;
}

void TKDVECL5F::BotoINTClick()
{
    if (Importa())
        done(mrOk);
}

void TKDVECL5F::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !BotoINT->hasFocus()) {
        BotoINTClick();
        return;
    }
    TZ72TRAREspecialF::keyPressEvent(e);
}

void TKDVECL5F::PreparaModificacions(tModificacionsAFerAControls& m)
{
    TZ72TRAREspecialF::PreparaModificacions(m);
    const bool historic = TipusFinestraInsert == tfi_GenAutoComandesVenda;
    for (const auto c : {tBotoF2, tBotoF4, tBotoSUP, tBotoINS})
        m[c].pVisible = false;
    m[tBotoINI].pVisible = historic;
    m[tBotoFIN].pVisible = historic;
    m[tBoto2LinA].pVisible = !historic;
    m[tBoto2LinA].pEnabled = !historic;
    m[tBotoF1].pVisible = true;
    m[tBotoF3].pVisible = true;
    m[tBotoF3].pEnabled = historic;
    m[tBotoINT].pVisible = true;
    m[tBotoINT].pEnabled = true;
    m[tBotoINT].pTag = 5024;
}

bool TKDVECL5F::InsertaDocument(TKDVECL* parFinestraPrincipal, tVECLTipusFinestraInsert parTipusFinestraInsert,
                                tEstatCompraVenda parEstatCompraVenda, int parNumClientProveidor,
                                tTipusDocument parTipusDocument, const QString& parSerie, const QString& parNumDoc,
                                bool parImportarDocAutomaticament)
{
    const QString num = NormalitzaNumDocImport(parNumDoc);
    const QString serie = parSerie.trimmed().isEmpty() ? L("A") : parSerie;
    tZ72Opcions o;
    o.fPosaValorOpcio(L("EstatCompraVenda"), int(parEstatCompraVenda));
    o.fPosaValorOpcio(L("NumClientProveidor"), std::abs(parNumClientProveidor));
    o.fPosaValorOpcio(L("TipusDocument"), int(parTipusDocument));
    o.fPosaValorOpcio(L("Serie"), serie);
    o.fPosaValorOpcio(L("NumDoc"), num);
    o.fPosaValorOpcio(L("TipusFinestraInsert"), int(parTipusFinestraInsert));
    o.fPosaValorOpcio(L("ImportarDocAutomaticament"), parImportarDocAutomaticament);
    TKDVECL5F* f = CreaFinestra<TKDVECL5F>(parEstatCompraVenda == eVenda ? 21056 : 21051, o);
    QPointer<TKDVECL5F> guard(f);
    f->FinestraVECL = parFinestraPrincipal;
    bool resultat = true;
    try {
        const int buit = f->CarregaLinies();
        if (buit) {
            if (parFinestraPrincipal)
                parFinestraPrincipal->Avisa(buit);
        } else if (f->ProcesImportDocAutomatic &&
                   (parTipusFinestraInsert == tfi_StockMinim ||
                    (parTipusFinestraInsert == tfi_InsertaDocuments && !num.isEmpty()))) {
            // Ctrl on the caller's button: the first document (or the whole list) at once.
            if (parTipusFinestraInsert == tfi_StockMinim) {
                for (tKDFilaImport& r : f->Files)
                    r[iiMarca] = L("*");
            } else {
                f->ReixaDoc->SetRow(0);
                f->Boto2LinAClick(true);
            }
            resultat = f->Importa();
        } else {
            if (OnAbansDeMostrar)
                QTimer::singleShot(0, f, [f] {
                    if (OnAbansDeMostrar)
                        OnAbansDeMostrar(f);
                });
            resultat = guard && f->exec() == mrOk;
        }
    } catch (const Exception& e) {
        if (parFinestraPrincipal)
            parFinestraPrincipal->AvisaError(e.message());
        resultat = false;
    }
    if (guard)
        f->deleteLater();
    return resultat;
}
