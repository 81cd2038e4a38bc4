// The keyboard sale window: the grid's cells, the general discount, the totals by VAT band and the focus machine.
#include "VQ.Operacions.TPV.h"

#include "VQ.Operacions.TPV.Intern.h"

#include "Z72.Controls.Format.h"
#include "Z72.Util.Text.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include <algorithm>

using namespace VQTPVIntern;

namespace {

constexpr int kColDescripcio = 1, kColImport = 7;
constexpr int kAmpladaDescripcio = 277;  // as designed, on any screen that leaves the amount its room
constexpr int kAmpladaMinimaDescripcio = 120;

// The room the amount column needs: its title whole and its widest amount (at least one of four
// figures, so that it does not move as the first lines come).
int AmpladaImport(tZ72StringGrid& parReixa)
{
    const tZ72GridPropietatsCelda p = parReixa.ObtePropietatsCelda(kColImport, 0);
    const QFontMetrics fm(p.Font(parReixa.font()));
    QString text;
    FormataTextSegonsTipus(p.Tipus, QStringLiteral("-9999") + DonaSeparadorDecimal() + QStringLiteral("99"), p.LongitudInt(), text, true, p.Formatat, p.DecimalsInt());
    int ample = fm.horizontalAdvance(text.trimmed());
    for (int r = 0; r < parReixa.RowCount(); ++r) {
        const QString cella = parReixa.Cells(kColImport, r);
        if (cella.trimmed().isEmpty())
            continue;
        FormataTextSegonsTipus(p.Tipus, cella, p.LongitudInt(), text, true, p.Formatat, p.DecimalsInt());
        ample = std::max(ample, fm.horizontalAdvance(text.trimmed()));
    }
    return std::max(ample, parReixa.fontMetrics().horizontalAdvance(p.TitolText)) + 14;
}

// The description keeps its designed width unless the grid is too narrow to leave the amount
// column (which takes what is left) its room: then the description gives up what the amount lacks.
int AmpladaDescripcio(tZ72StringGrid& parReixa)
{
    QTableView* v = parReixa.Site();
    int ample = v->width() - 2 * v->frameWidth();
    if (parReixa.ScrollBarsVerticals())
        ample -= std::max(parReixa.style()->pixelMetric(QStyle::PM_ScrollBarExtent), v->verticalScrollBar()->sizeHint().width());
    int altres = 0;
    for (int c = 0; c < parReixa.ColCount(); ++c) {
        if (c == kColDescripcio || c == kColImport)
            continue;
        const tZ72GridPropietatsCelda p = parReixa.ObtePropietatsCelda(c, 0);
        if (p.Visible)
            altres += p.CalculaWidth();
    }
    return std::clamp(ample - altres - AmpladaImport(parReixa), kAmpladaMinimaDescripcio, kAmpladaDescripcio);
}

}  // namespace

// --- Cells -----------------------------------------------------------------------------------

void TVQTPV::ReixaObtePropietatsCelda(int c, int r, tZ72GridPropietatsCelda& p)
{
    tVQTPC_Dades& m = *fDades;
    const QString codi = Reixa->Cells(m.kColTPVCodi, r).trimmed();
    const bool pagat = m.EstatDocument() == etCobrat;
    auto ini = [](const QString& v) { return ValorINIText(v); };
    p.FontName = QStringLiteral("QuenterbolixFX9");
    p.Decimals = 0;
    p.Formatat = false;
    p.Tipus = tCaracter;
    p.Visible = c <= 7;
    const int ids[] = {51100, 51101, 51102, 51103, 51104, 51105, 51106, 51107};
    const char* titols[] = {"Código", "Descripción", "Ubic.", "I", "Dto", "Cantidad", "Precio", "Importe"};
    if (c <= 7) {
        p.TitolText = Tx(ids[c], titols[c]);
        p.HelpContext = 7204 + c;
        // The narrow columns keep their designed width, widened to show their whole title.
        static const int amplades[] = {0, 0, 60, 27, 27, 114, 0, 0};
        if (amplades[c] > 0)
            p.AmpladaPixelsForcada =
                std::max(amplades[c], Reixa->fontMetrics().horizontalAdvance(p.TitolText) + 14);
    }
    switch (c) {
    case 0:
        p.Longitud = 13;
        p.EditorMajuscules = true;
        p.Enabled = p.Editable = true;
        p.PararEnAutoIncrementa = tpaa_Si;
        if (!pagat && (r == m.QuelmRowCodiRepetit || r == m.QuelmRowCodiRepetitBo))
            p.ColorFons = kRepetit;
        break;
    case 1: {
        p.Longitud = m.DadesEmpresa.TipusOperacio == etdTPV_Ticket ? 20 : 30;
        // The grid sizes its columns from the first row's properties.
        p.AmpladaPixelsForcada = r == 0 ? AmpladaDescripcio(*Reixa) : kAmpladaDescripcio;
        bool editable = codi.isEmpty() || codi == QLatin1String("0") ||
                        Reixa->Cells(m.kColTPVDescripcioAmb_, r) == QLatin1String("S");
        bool buida = false;
        if (!editable && DescripcioArticleBuida(codi, buida))
            editable = buida;
        p.Enabled = p.Editable = editable;
        p.PararEnAutoIncrementa = editable ? tpaa_Si : tpaa_No;
        break;
    }
    case 2:
        p.Longitud = 4;
        p.Enabled = p.Editable = false;
        p.ColorFons = kInfo;
        break;
    case 3:
        p.Tipus = tNumericPositiu;
        p.Longitud = 1;
        p.Enabled = p.Editable = codi == QLatin1String("0");
        p.PararEnAutoIncrementa = codi == QLatin1String("0") ? tpaa_Si : tpaa_SiNomesRETRO;
        break;
    case 4:
        p.Tipus = tNumericPositiu;
        p.Longitud = 2;
        p.Enabled = p.Editable = (ini(QStringLiteral("I_PRG_DTO")) == QLatin1String("S") && !codi.isEmpty()) ||
                                 (fEstaPreguntantDescompteGeneral && r == Reixa->Row());
        p.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
        p.ColorFons = ini(QStringLiteral("I_PRG_DTO")) == QLatin1String("S") ? p.ColorFons : kInfo;
        break;
    case 5: {
        p.Tipus = tNumeric;
        const int dec = ValorINI(QStringLiteral("I_DEC_CANT")).toInt();
        p.Decimals = dec;
        p.Formatat = true;
        p.Longitud = dec ? 7 + dec + 1 : 7;
        p.Enabled = p.Editable = !codi.isEmpty();
        if (ini(QStringLiteral("I_PRG_CANT")) == QLatin1String("S") && !codi.isEmpty())
            p.PararEnAutoIncrementa = tpaa_Si;
        else if (!codi.isEmpty() || !Reixa->Cells(m.kColTPVDescripcio, r).trimmed().isEmpty())
            p.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
        else
            p.PararEnAutoIncrementa = tpaa_No;
        break;
    }
    case 6: {
        p.Tipus = tMoneda;
        p.Decimals = ValorINI(QStringLiteral("I_DEC_PREC")).toInt();
        p.Formatat = true;
        p.Longitud = 10;
        const bool canvi = ini(QStringLiteral("I_CAMB_PRE")) == QLatin1String("S");
        const bool preuBuit = Reixa->Cells(m.kColTPVPreu, r).isEmpty() || Reixa->Cells(m.kColTPVPreu, r) == QLatin1String(" ");
        p.Enabled = p.Editable = canvi || preuBuit || codi == QLatin1String("0");
        if (canvi && !preuBuit && codi != QLatin1String("0"))
            p.PararEnAutoIncrementa = tpaa_SiNomesRETRO;
        else if (!codi.isEmpty() && p.Editable)
            p.PararEnAutoIncrementa = tpaa_SiForcantEdicio;
        else
            p.PararEnAutoIncrementa = tpaa_No;
        if (!p.Editable)
            p.ColorFons = kInfo;
        break;
    }
    case 7:
        p.Tipus = tMoneda;
        p.Decimals = 2;
        p.Formatat = true;
        p.Longitud = 13;
        p.AmpladaAutomatica = true;
        p.Enabled = p.Editable = false;
        p.ColorFons = kInfo;
        break;
    default:
        p.Visible = false;
        p.AmpladaPixelsForcada = -1000;
        break;
    }
    if (pagat) {
        p.ColorFons = kInfo;
        p.Editable = false;
    }
    if (codi.isEmpty() || m.EsLiniaSuplement(r) || m.EsLiniaComponentBarrejaoCombinat(r))
        p.FontColor = 0xFF0000;  // blue (BGR)
    if (!TeDretModificar() && !TeDretAlta())
        p.Editable = false;
}

bool TVQTPV::ReixaValidaCell(int c, int r, QString& t, bool parMissatges)
{
    tVQTPC_Dades& m = *fDades;
    if (c > 7)
        return true;
    if (fEstaPreguntantDescompteGeneral && c == m.kColTPVDTO) {
        // The percentage of the general discount: a whole number above 0 makes the discount line;
        // anything else makes none. Either way the question ends here.
        fEstaPreguntantDescompteGeneral = false;
        bool ok = false;
        const int percentatge = t.trimmed().toInt(&ok);
        t.clear();
        if (ok && percentatge > 0 && parMissatges && LiniaDescomptePercentatge(r, std::min(percentatge, 100)))
            QTimer::singleShot(0, this, [this, r] { SeguentFilaDespresDescompte(r); });
        else
            QTimer::singleShot(0, this, [this, r] { SeguentFilaDespresDescompte(r - 1); });
        return true;
    }
    if (m.fEstat() == eTPC_Buit)
        m.SerFEstat(eTPC_Alta);
    const bool ok = m.MatriuFesValida(fReixaModel.get(), c, r, t, parMissatges);
    if (!ok) {
        // A code typed in the cell's editor that is no article: the search follows once the
        // validation is over.
        if (c == m.kColTPVCodi && parMissatges && Reixa->MostrantInplaceEdit() && !t.trimmed().isEmpty()) {
            fValidacioArticleCol = c;
            fValidacioArticleFil = r;
            QTimer::singleShot(0, this, [this] { BuscaArticleNoValid(); });
        }
        return false;
    }
    Reixa->SetCells(c, r, t);
    if (c == m.kColTPVCodi)
        m.GestionaLiniesAddicionalsArticleEntrat();
    if (!Reixa->Cells(m.kColTPVCodi, r).trimmed().isEmpty())
        m.PosaImportLinea(fReixaModel.get(), r);
    if (m.fEstat() == eTPC_Carregat)
        m.SerFEstat(eTPC_Rectificat);
    m.PeuCalculaTotals();
    m.PeuPosaTotals();
    MostraDisplay();
    // A new row below the last one with a code, so that the next line can be typed.
    const int ultima = Reixa->RowCount() - 1;
    if (!Reixa->Cells(m.kColTPVCodi, ultima).trimmed().isEmpty() && c >= m.kColTPVQuantitat)
        fReixaModel->InsertaFila(ultima + 1);
    return true;
}

void TVQTPV::DescompteGeneralClick()
{
    tVQTPC_Dades& m = *fDades;
    const int fila = Reixa->Row();
    // Only on the empty last row (whatever its editor holds) below at least one line.
    if (m.DadesEmpresa.TipusOperacio != etdTPV_Ticket || fReixaModel->EstaReixaBuida() || fila <= 0 ||
        fila != Reixa->RowCount() - 1 || !fReixaModel->EstaFilaBuida(fila))
        return;
    const QString text = Reixa->MostrantInplaceEdit() ? Reixa->ValorInplaceEdit().trimmed() : QString();
    const Money import = text.isEmpty() ? Money() : TextAMoneda(text);
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    if (!import.isZero()) {
        // A typed amount is the discount itself.
        tpcdto::EscriuLiniaDescompte(m, fila, Tx(51026, "Descuento general"), tpcdto::TipusIvaDescompteGeneral(m, fila),
                                     import);
        m.PosaTitolPrimersSegons(fila);
        MostraDisplay();
        SeguentFilaDespresDescompte(fila);
        return;
    }
    // No amount: the discount cell of the row, enabled for it, asks for a percentage.
    fEstaPreguntantDescompteGeneral = true;
    Reixa->setFocus();
    Reixa->SetCol(m.kColTPVDTO);
    Reixa->Invalidate();
    Reixa->EntraACellActual();
    PosaPosicio(PosicioDeColumna(m.kColTPVDTO, fPosicioTPV));
}

bool TVQTPV::LiniaDescomptePercentatge(int parFila, int parPercentatge)
{
    tVQTPC_Dades& m = *fDades;
    if (parPercentatge <= 0 || parFila < 0 || parFila >= Reixa->RowCount())
        return false;
    if (m.fEstat() == eTPC_Buit)
        m.SerFEstat(eTPC_Alta);
    const QString iva = tpcdto::TipusIvaDescompteGeneral(m, parFila);
    const Money import = tpcdto::ImportDescompte(m, parPercentatge, iva);
    const QString descripcio =
        Tx(57101, "Descuento") + QLatin1Char(' ') + QString::number(parPercentatge) + Tx(57102, "%");
    tpcdto::EscriuLiniaDescompte(m, parFila, descripcio, iva, import);
    Reixa->SetCells(m.kColTPVDTO, parFila, QString());
    m.PosaTitolPrimersSegons(parFila);
    m.PintarDisplay(tmLiniaArticle, parFila, Money());
    MostraDisplay();
    return true;
}

void TVQTPV::SeguentFilaDespresDescompte(int parFila)
{
    if (Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(false);
    // The row after the given one; an empty one is added after a discount line that is last.
    int fila = std::max(parFila + 1, 0);
    if (fila >= Reixa->RowCount())
        fReixaModel->InsertaFila(Reixa->RowCount());
    fila = std::min(fila, Reixa->RowCount() - 1);
    // An unused row left behind below the new one goes.
    Reixa->setFocus();
    Reixa->SetRow(fila);
    Reixa->SetCol(fDades->kColTPVCodi);
    Reixa->Invalidate();
    Reixa->EntraACellActual();
    PosaPosicio(epReixaCodi);
}

bool TVQTPV::EscriuCella(int parCol, int parFila, const QString& parText)
{
    while (Reixa->RowCount() <= parFila)
        fReixaModel->InsertaFila(Reixa->RowCount());
    Reixa->SetRow(parFila);
    Reixa->SetCol(parCol);
    QString t = parText;
    if (!ReixaValidaCell(parCol, parFila, t, true))
        return false;
    return true;
}

void TVQTPV::MostraTotalsPerIva(tAcumulats& a, const tKDPercentatgesIVA& parIvas, bool parGran)
{
    // Bands used, in order, onto rows C, B, A.
    QList<int> bandes;
    for (int b = 0; b < 5; ++b)
        if (!a.DesglosatIva[size_t(b)].Suma.isZero() || !a.DesglosatIva[size_t(b)].Base.isZero())
            bandes.append(b);
    const char* files[] = {"C", "B", "A"};
    for (const char* f : files)
        for (const char* n : {"Suma", "Dto", "Base", "Iva", "TotIva", "Re", "TotRe"})
            fPeu->PosaText(QString::fromLatin1(n) + QString::fromLatin1(f), QString());
    // The band's own rates, as the company's VAT types give them (a quotient of the rounded
    // amounts is no rate: 4,36 over 43,64 is 9,99 for a 10 % band).
    auto taxes = [&](const QString& f, int banda, Money iva, Money recarrec) {
        fPeu->PosaText(QStringLiteral("Iva") + f, iva.isZero() ? QString() : FormataTaxaPeu(DonaIvaDeTaula(banda, parIvas)));
        fPeu->PosaText(QStringLiteral("Re") + f,
                       recarrec.isZero() ? QString() : FormataTaxaPeu(DonaRecarrecDeTaula(banda, parIvas)));
    };
    if (!parGran) {
        // The small footer's one row holds the document's totals; a rate only when one band
        // makes them.
        const QString f = QStringLiteral("C");
        fPeu->PosaText(QStringLiteral("Suma") + f, FormataImport(false, a.Suma));
        fPeu->PosaText(QStringLiteral("Dto") + f, FormataImport(false, a.TotDto + a.TotPP));
        fPeu->PosaText(QStringLiteral("Base") + f, FormataImport(false, a.Base));
        fPeu->PosaText(QStringLiteral("TotIva") + f, FormataImport(false, a.ImpIva));
        fPeu->PosaText(QStringLiteral("TotRe") + f, FormataImport(false, a.ImpRec));
        if (bandes.size() == 1)
            taxes(f, bandes[0], a.ImpIva, a.ImpRec);
    } else {
        for (int i = 0; i < 3 && i < bandes.size(); ++i) {
            const QString f = QString::fromLatin1(files[i]);
            const tAcumulatIva& v = a.DesglosatIva[size_t(bandes[i])];
            fPeu->PosaText(QStringLiteral("Suma") + f, FormataImport(false, v.Suma));
            fPeu->PosaText(QStringLiteral("Dto") + f, FormataImport(false, v.TotDto + v.TotPP));
            fPeu->PosaText(QStringLiteral("Base") + f, FormataImport(false, v.Base));
            fPeu->PosaText(QStringLiteral("TotIva") + f, FormataImport(false, v.ImpIva));
            fPeu->PosaText(QStringLiteral("TotRe") + f, FormataImport(false, v.ImpRec));
            taxes(f, bandes[i], v.ImpIva, v.ImpRec);
        }
    }
    fPeu->PosaText(QStringLiteral("ImportTotal"), FormataImport(false, a.Total));
}

void TVQTPV::MostraDisplay()
{
    Display->setText(fDades->fEstat() == eTPC_Buit ? QString() : FormataImport(true, fDades->Acumulats.Total));
}

// --- Focus machine -----------------------------------------------------------------------------

tTPVEntradaPosicio TVQTPV::EntradaPosicio() const
{
    const tVQTPC_Dades& m = *fDades;
    tTPVEntradaPosicio e;
    e.Posicio = fPosicioTPV;
    e.Quelm = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    e.Buit = m.fEstat() == eTPC_Buit;
    e.Nou = m.fEstat() == eTPC_Alta;
    e.Estat = m.EstatDocument();
    e.Tipus = m.DadesEmpresa.TipusOperacio;
    auto* self = const_cast<TVQTPV*>(this);
    e.DretModificar = self->TeDretModificar();
    e.DretAlta = self->TeDretAlta();
    e.Nivells.Op50003 = NivellAccesOperacio(50003);
    // The program's rights tree declares the cash movements and the reprint under the codes of
    // their buttons; collecting from the bar follows the point of sale's own right.
    e.Nivells.Op50010 = NivellAccesOperacio(51049);
    e.Nivells.Op50014 = NivellAccesOperacio(OperacioTPV);
    e.Nivells.Op50015 = NivellAccesOperacio(51097);
    e.Nivells.Op21012 = NivellAccesOperacio(21012);
    e.Nivells.Op21014 = NivellAccesOperacio(21014);
    e.Nivells.Op21016 = NivellAccesOperacio(21016);
    e.VendaMostrador = m.VendaMostrador;
    e.TeTaula = EditNumeroTaula->text().trimmed().toInt() > 0;
    e.RecFactM = ValorINIText(QStringLiteral("I_REC_FACT")) == QLatin1String("M");
    e.PrgDtoG = ValorINIText(QStringLiteral("I_PRG_DTOG")) == QLatin1String("S");
    e.CambPre = ValorINIText(QStringLiteral("I_CAMB_PRE")) == QLatin1String("S");
    e.FactTicI = ValorINIText(QStringLiteral("I_FACT_TIC")) == QLatin1String("I");
    e.NoAnterior = m.fNO_ExisteixDocumentAnterior;
    e.NoSeguent = m.fNO_ExisteixDocumentSeguent;
    e.Bascula = m.TeBascula;
    e.IdiomesActius = ExisteixGLOB() && IdiomesActius(GLOB().ThreadPrincipal.get());
    e.Hotel = ExisteixProgramaHotel();
    // A ticket's grid shows prices with VAT, and so does a delivery note's or invoice's on a price
    // level whose prices include VAT.
    e.PreusAmbIva = fDades->PreusAmbIva();
    const int r = Reixa->Row();
    e.ReixaBuida = Reixa->EstaReixaBuida();
    e.FilaActual = r;
    e.FilaActualBuida = Reixa->EstaFilaBuida(r);
    e.FilaActualUltima = r == Reixa->RowCount() - 1;
    e.EditorObert = Reixa->MostrantInplaceEdit();
    e.FilaEspecial = m.EsLiniaObservacio(r) || m.EsLiniaSuplement(r) || m.EsLiniaComponentBarrejaoCombinat(r);
    const QString codi = Reixa->Cells(m.kColTPVCodi, r).trimmed();
    e.FilaTeCodi = !codi.isEmpty();
    e.FilaTeCodiODescripcio = e.FilaTeCodi || !Reixa->Cells(m.kColTPVDescripcio, r).trimmed().isEmpty();
    e.QuantitatNoZero = !TextAMoneda(Reixa->Cells(m.kColTPVQuantitat, r)).isZero();
    e.DtoEs99 = Reixa->Cells(m.kColTPVDTO, r).trimmed() == QLatin1String("99");
    return e;
}

void TVQTPV::PosaPosicio(tTPVPosicio parPosicio)
{
    fPosicioTPV = parPosicio;
    const tTPVSortidaPosicio s = CalculaPosicioTPV(EntradaPosicio());
    AplicaPosicio(s);
}

void TVQTPV::AplicaPosicio(const tTPVSortidaPosicio& s)
{
    const bool quelm = tVQTPC_Dades::EstatVolnikQuelm() == eQuelm;
    EditNumeroTaula->setEnabled(s.EditNumeroTaula);
    EditPersones->setEnabled(s.EditPersones);
    EditNumeroClient->setEnabled(s.EditNumeroClient);
    EditSerieFactura->setEnabled(s.EditSerieFactura);
    EditNumeroCambreroVenedor->setEnabled(s.EditNumeroCambreroVenedor);
    if (!EsPosicioReixa(fPosicioTPV) && Reixa->MostrantInplaceEdit())
        Reixa->AmagaEditor(true);
    Reixa->setEnabled(s.Reixa);
    tZ72StringGridOpcions o = Reixa->Opcions();
    o.setFlag(toGrid_MostrarCursorQuanNoEnfocat, s.Reixa && EsPosicioReixa(fPosicioTPV));
    Reixa->SetOpcions(o);
    Q_UNUSED(quelm);
    const std::array<tZ72Boto2Lin*, 5> b = {Boto2LinA, Boto2LinB, Boto2LinC, Boto2LinD, Boto2LinE};
    for (size_t i = 0; i < 5; ++i) {
        if (s.Botons[i].Text != 0) {
            fTextBotons[i] = s.Botons[i].Text;
            b[i]->SetCaption2Lin(TextBoto(s.Botons[i].Text));
            b[i]->setText(TextBoto(s.Botons[i].Text));
            AjustaCaptionBoto(b[i]);
        }
        b[i]->setEnabled(s.Botons[i].Enabled);
    }
    fUltimaSortida = s;
    RefrescaBotonsSegonsPosicio();
}

void TVQTPV::PreparaModificacions(tModificacionsAFerAControls& m)
{
    tZ72FillaMDIF::PreparaModificacions(m);
    const tTPVSortidaPosicio& s = fUltimaSortida;
    m[tBotoConfig].pVisible = false;
    for (tControlsAModificar c : {tBoto2LinA, tBoto2LinB, tBoto2LinC, tBoto2LinD})
        m[c].pEnabled = fUltimaSortida.Botons[size_t(c - tBoto2LinA)].Enabled;
    if (!s.CanviaBarra)
        return;
    m[tBotoF2].pEnabled = s.F2;
    if (s.EnllacF2)
        m[tBotoF2].pEnllac = s.EnllacF2;
    m[tBotoF3].pEnabled = s.F3;
    m[tBotoF4].pEnabled = s.F4;
    m[tBotoANT].pEnabled = s.Anterior;
    m[tBotoSIG].pEnabled = s.Seguent;
    m[tBotoINS].pEnabled = s.INS || (fPosicioTPV == epReixaCodi && PortapapersTeLiniesTPV());
    m[tBotoSUP].pEnabled = s.SUP;
    m[tBotoINI].pEnabled = s.INI;
    m[tBotoFIN].pEnabled = s.FIN;
    m[tBotoINT].pEnabled = s.INT;
    m[tBotoESC].pEnabled = s.ESC || true;
    if (s.ImatgeINI)
        m[tBotoINI].pTipusImatge = s.ImatgeINI;
    if (s.ImatgeFIN)
        m[tBotoFIN].pTipusImatge = s.ImatgeFIN;
    if (s.ImatgeF4)
        m[tBotoF4].pTipusImatge = s.ImatgeF4;
    if (s.ImatgeINS)
        m[tBotoINS].pTipusImatge = s.ImatgeINS;
}

bool TVQTPV::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        const bool carregat = fDades && fDades->fEstat() == eTPC_Carregat;
        if (o == EditNumeroTaula) {
            // Back to the table number of a table where nothing was ordered: it is free again.
            if (fDades->fEstat() == eTPC_Alta && Reixa->EstaReixaBuida()) {
                const tVQTPC_B_DadesTPV& c = fDades->DocumentAparcat.Capcalera;
                if (c.V_NUM_CAP)
                    tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
                AlliberaBloqueigDocument();
                fDades->PosaTotEnBlanc();
                fDades->DocumentAparcat.Buida();
            }
            PosaPosicio(epNumeroTaula);
        } else if (o == EditNumeroCambreroVenedor || o == EditPersones) {
            if (carregat && !ComprovaDocumentLliure()) {
                QTimer::singleShot(0, this, [this] {
                    PosaPosicio(epBotons);
                    BotoINT->setFocus();
                });
                return false;
            }
            PosaPosicio(o == EditPersones ? epPersones : epNumeroCambreroVenedor);
        } else if (o == EditSerieFactura) {
            PosaPosicio(epSerieFac);
        } else if (o == EditNumeroClient) {
            PosaPosicio(epNumeroClient);
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter || (k->key() == Qt::Key_Tab && o == EditNumeroCambreroVenedor)) {
            if (o == EditNumeroTaula) {
                ValidaTaula(EditNumeroTaula->text());
                return true;
            }
            if (o == EditNumeroCambreroVenedor) {
                ValidaCambrer(EditNumeroCambreroVenedor->text());
                return true;
            }
            if (o == EditPersones) {
                PersonesEnter();
                return true;
            }
            if (o == EditSerieFactura) {
                ValidaSerie(EditSerieFactura->text());
                return true;
            }
        }
    }
    return tZ72FillaMDIF::eventFilter(o, e);
}

void TVQTPV::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    if (Key == Qt::Key_Escape && EsPosicioReixa(fPosicioTPV) && !Reixa->MostrantInplaceEdit()) {
        Key = 0;
        // Asked first when typed lines would go (FormCloseQuery).
        close();
        return;
    }
    tZ72FillaMDIF::FormKeyDown(Key, Shift);
}

bool TVQTPV::PerdriaLinies() const
{
    if (!fDades || fDades->fEstat() == eTPC_Buit || Reixa->EstaReixaBuida())
        return false;
    // In the lines anything may have been typed; elsewhere the document is as parked or loaded
    // unless it was changed since.
    return EsPosicioReixa(fPosicioTPV) || fDades->fEstat() != eTPC_Carregat;
}

bool TVQTPV::FormCloseQuery()
{
    if (!tZ72FillaMDIF::FormCloseQuery())
        return false;
    // Typed lines are never thrown away unasked, whichever way the window is closed (Escape, its
    // title bar, the program ending): as Home, it asks first.
    return !PerdriaLinies()
           || Missatge(55502, QStringLiteral("Se perderán los cambios. ¿Continuar?"), {}, mtConfirmation, 3) == 6;
}

void TVQTPV::closeEvent(QCloseEvent* e)
{
    tZ72FillaMDIF::closeEvent(e);
    if (!e->isAccepted())
        return;
    // A table taken here where nothing was parked is free again; a lost connection leaves it to
    // the next terminal that opens it.
    try {
        AlliberaTaulaSenseComanda();
    } catch (const std::exception&) {
    }
}

// Leaving a table where nothing was parked (its document still the empty one stored when the
// table was taken) frees it, as going back to the table number does; a parked document stays as
// it was parked, without the lines typed since. Only while this terminal holds the document.
void TVQTPV::AlliberaTaulaSenseComanda()
{
    if (!fDades)
        return;
    const tVQTPC_B_DadesTPV c = fDades->DocumentAparcat.Capcalera;
    if (fDades->fEstat() == eTPC_Alta && c.V_NUM_CAP != 0
        && (ProducteSenseBloqueig() || fBloqueig.HiHaAlgunBloqueig())) {
        try {
            tVQTPC_B::EsborraDocument(c.V_NUM_CAP, c.V_NUM_DOC, c.V_MESA);
            tVQTPC_B::RefrescaStatusTaulaAPlanell(c.V_MESA);
        } catch (const Exception& e) {
            MostraError(e);
        }
    }
    AlliberaBloqueigDocument();
}
