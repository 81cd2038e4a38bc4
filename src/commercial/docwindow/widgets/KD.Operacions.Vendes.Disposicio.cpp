// The document window: the header as the kind of document sets it, the counterpart account, and the layout of
// the panel and the footer.
#include "KD.Operacions.Vendes.h"

#include "KD.Operacions.Vendes.Intern.h"

using namespace KDVECLFinestraIntern;

// --- Header ----------------------------------------------------------------------------------------

void TKDVECL::AplicaTextsCapcalera(const kdvecl::tKDDisposicioCapcalera& d)
{
    auto posa = [](QLabel* l, int id) {
        l->setText(TextId(id));
        l->adjustSize();
    };
    posa(LOperacio, d.TextOperacio);
    posa(LFecha, d.TextFecha);
    posa(LabelSerieoNum, d.TextSerieoNum);
    posa(LabelFCobro, d.TextFCobro);
    posa(LabelDataEntrega, d.TextDataEntrega);
    posa(LabelNClient, d.TextNClient);
    posa(LabelAlmacen, 39596);
    posa(LabelNumFac, 39597);
}

void TKDVECL::PreparaCapcaleraSegonsTipusDocument()
{
    kdvecl::tKDOpcionsCapcalera o;
    o.MultiMagatzem = ValorINIText("I_MULTIALM") == QLatin1String("S");
    o.MultiDivisa = ValorINIText("I_MULTIDIV") == QLatin1String("S");
    o.Preclients = ValorINIText("I_PRECLI") == QLatin1String("S");
    o.ReixaTeMagatzem = ConfCol.Posicio[kdcMagatzem] >= 0;
    const kdvecl::tKDDisposicioCapcalera d = kdvecl::DisposicioCapcalera(EstatCompraVenda, TipusDocument, Client->text(), o);
    const bool venda = EstatCompraVenda == eVenda;
    LabelAlmacen->setVisible(d.VeuMagatzem);
    Almacen->setVisible(d.VeuMagatzem);
    Almacen->CampTaula = o.MultiMagatzem ? (venda ? QStringLiteral("L_ALMACEN_S") : QStringLiteral("L_ALMACEN_E")) : QString();
    LabelDivisa->setVisible(d.VeuDivisa);
    Divisa->setVisible(d.VeuDivisa);
    DescDivisa->setVisible(d.VeuDivisa);
    LabelClavePlantilla->setVisible(d.VeuClavePlantilla);
    ClavePlantilla->setVisible(d.VeuClavePlantilla);
    Numero->setProperty("HelpContext", d.AjudaNumero);
    Data->setProperty("HelpContext", d.AjudaData);
    DataFacturaFCO->setProperty("HelpContext", d.AjudaDataFCO);
    DataEntrega->setProperty("HelpContext", d.AjudaDataEntrega);
    NumeroFCO->setProperty("HelpContext", d.AjudaNumeroFCO);
    ClavePlantilla->setProperty("HelpContext", d.AjudaClavePlantilla);
    FCobra->setProperty("HelpContext", d.AjudaFCobra);
    Numero->ManualINTRO = d.NumeroManual;
    Numero->ManualRETRO = d.NumeroManual;
    LabelNumFac->setVisible(!venda);
    NumeroFCO->setVisible(d.VeuNumeroFCO);
    LabelNumFac->setEnabled(d.LabelNumFacActiu);
    DataEntrega->setVisible(d.VeuDataEntrega);
    LabelDataEntrega->setVisible(d.VeuDataEntrega);
    LabelDataEntrega->setEnabled(d.LabelDataEntregaActiu);
    LabelData->setVisible(d.VeuDataFacturaFCO);
    DataFacturaFCO->setVisible(d.VeuDataFacturaFCO);
    DataEntrega->DataDefecte = d.DataEntregaProposaData && ExisteixGLOB() ? GLOB().DataUsuari() : QDateTime();
    CSerie->setVisible(true);
    Numero->setVisible(true);
    AplicaTextsCapcalera(d);
    ColocaPanell();
    PreparaCapcaleraClientProveidor();
    int c12 = 0, c1 = 0, c2 = 0;
    DonaTipusVariablesDocument(EstatCompraVenda, TipusDocument == eFactura, c12, c1, c2, Context());
    OpcionsEspecials12 = TKDOpcionsEspecials12(c12);
    OpcionsEspecials1 = TKDOpcionsEspecials1(c1);
    OpcionsEspecials2 = TKDOpcionsEspecials2(c2);
    PreparaReixaSegonsOpcionsEspecials();
}

void TKDVECL::PreparaCapcaleraClientProveidor()
{
    const bool bloc = kdvecl::MostraDadesCteCliPro(EstatCompraVenda, TipusDocument, Client->text());
    DadesCteCliPro->setVisible(bloc);
    for (QWidget* w : std::initializer_list<QWidget*>{Empresa, Domicilio, Localidad, NIF, LEmpresa, LDomicilio,
                                                       LLocalidad, LNIF})
        w->setVisible(!bloc);
}

bool TKDVECL::ContrapartidaValida(QString& parText, bool parMostrarMissatges)
{
    if (BotoINT->hasFocus() || Reixa->hasFocus() || Reixa->isAncestorOf(QApplication::focusWidget()))
        return true;
    if (parText.trimmed().size() != 8)
        return false;
    // The accounting company's database of the same year, opened once per company.
    bool comptabilitat = false;
    if (tZ72DadesDeThread* t = Context()) {
        t->ObraBDDRAVIKSiCal();
        comptabilitat = t->ConnexioDRAVIK().Connected();
    }
    if (kdvecl::SubcompteCarrecValid(parText, comptabilitat))
        return true;
    if (parMostrarMissatges)
        AvisaSubcompteRefusat();
    return false;
}

void TKDVECL::AvisaSubcompteRefusat()
{
    MostraMissatge(TextId(39749), mtWarning, mbOK, 0, windowTitle(), bdAceptar);
}

// --- Layout ----------------------------------------------------------------------------------------

void TKDVECL::ColocaPanell()
{
    if (!fCreat)
        return;
    // Over the page area only: the kind tabs above it stay in sight and choose the kind.
    QWidget* p = PageControl->currentWidget();
    QRect r = p ? QRect(p->mapTo(PageControl, QPoint(0, 0)), p->size()) : PageControl->rect();
    if (r.height() < 50)
        r = PageControl->rect().adjusted(2, 26, -2, -2);
    Panell->setGeometry(r);
    Panell->raise();
    const int w = Panell->width();
    TitolCompraVenda->adjustSize();
    TitolCompraVenda->move(8, 4);
    LOperacio->adjustSize();
    LOperacio->move(qMax(TitolCompraVenda->geometry().right() + 20, w - LOperacio->width() - 12), 4);
    // Series 3 pixels left of the number, but for invoices where it leads the number.
    if (TipusDocument != eFactura)
        CSerie->move(Numero->x() - CSerie->width() - 3, Numero->y());
    else
        CSerie->move(90, Numero->y());
    LabelSerieoNum->move(TipusDocument == eFactura ? CSerie->x() : Numero->x(), 34);
    if (EstatCompraVenda == eCompra) {
        Almacen->move(350, Almacen->y());
        LabelAlmacen->move(350, LabelAlmacen->y());
        LabelBanco->move(480 - 130, LabelBanco->y());
    }
    // Dates after the number; the supplier's invoice before them on purchases.
    int x = qMax(Numero->geometry().right(), LabelSerieoNum->geometry().right()) + 10;
    if (EstatCompraVenda == eCompra) {
        LabelNumFac->move(x, 34);
        NumeroFCO->move(x, 50);
        x = qMax(NumeroFCO->geometry().right(), LabelNumFac->geometry().right()) + 10;
    }
    if (DataFacturaFCO->isVisibleTo(Panell)) {
        LabelData->move(x, 34);
        DataFacturaFCO->move(x, 50);
        x = qMax(DataFacturaFCO->geometry().right(), LabelData->geometry().right()) + 10;
    }
    LFecha->move(x, 34);
    Data->move(x, 50);
    x = qMax(Data->geometry().right(), LFecha->geometry().right()) + 10;
    LabelDataEntrega->move(x, 34);
    DataEntrega->move(x, 50);
    LabelClavePlantilla->move(x, 34);
    ClavePlantilla->move(x, 50);
    if (DataEntrega->isVisibleTo(Panell))
        x = qMax(DataEntrega->geometry().right(), LabelDataEntrega->geometry().right()) + 10;
    else if (ClavePlantilla->isVisibleTo(Panell))
        x = qMax(ClavePlantilla->geometry().right(), LabelClavePlantilla->geometry().right()) + 10;
    if (EstatCompraVenda == eVenda) {
        LabelAlmacen->move(x, 34);
        Almacen->move(x, 50);
        if (Almacen->isVisibleTo(Panell))
            x = qMax(Almacen->geometry().right(), LabelAlmacen->geometry().right()) + 10;
        LabelVenedor->move(x, 34);
        Venedor->move(x, 50);
    } else if (Almacen->isVisibleTo(Panell)) {
        LabelAlmacen->move(x, 34);
        Almacen->move(x, 50);
    }
    // The party's block and fields at the right.
    int finalFila = 0;
    for (QWidget* c : Panell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(Panell) && c->y() >= 34 && c->y() <= 50 && c != DadesCteCliPro && c != LOperacio &&
            c != LEmpresa && c != Empresa)
            finalFila = qMax(finalFila, c->geometry().right());
    const int xParty = qMax(finalFila + 14, w - 300);
    DadesCteCliPro->setGeometry(xParty, 34, qMax(150, qMin(290, w - xParty - 8)), 122);
    LEmpresa->move(xParty, 34);
    Empresa->move(xParty, 50);
    LDomicilio->move(xParty, 76);
    Domicilio->move(xParty, 92);
    LLocalidad->move(xParty, 118);
    Localidad->move(xParty, 134);
    LNIF->move(xParty + 164, 118);
    NIF->move(xParty + 164, 134);
    Empresa->resize(qMin(230, w - xParty - 10), kAltEdit);
    Domicilio->resize(qMin(230, w - xParty - 10), kAltEdit);
    Localidad->resize(160, kAltEdit);
    NIF->resize(qMin(110, w - xParty - 174), kAltEdit);
    ColocaPeu();
}

void TKDVECL::ColocaPeu()
{
    const int w = Panell->width();
    const int h = Panell->height();
    const int alcadaPeu = MostraPeuGran ? kdvecl::AlcadaPeuGran : kdvecl::AlcadaPeuPetit;
    const int topReixa = 162;
    const int baix = 30;  // the row under the footer
    const int topPeu = qMax(topReixa + 40, h - alcadaPeu - baix);
    Reixa->setGeometry(8, topReixa, qMax(100, w - 16), qMax(40, topPeu - topReixa));
    PeuReixa->setGeometry(8, topPeu, qMax(100, w - 16), alcadaPeu);
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int codi =
        ConfCol.Posicio[kdcCodi] >= 0 ? Reixa->ObtePropietatsCelda(ConfCol.Posicio[kdcCodi], 0).CalculaWidth() : 110;
    std::array<int, 7> s = kdvecl::SeparadorsPeu(codi, scroll);
    const int wp = PeuReixa->width();
    // The total's caption and amount keep to the right edge; on a narrow window the columns draw
    // closer, so that the last one ends left of them with room for the amount.
    const int xTotal = s[6] + wp - 140 - 6;
    // Least widths: none for the empty column after the sums, an amount in each other one, the
    // discount's and the base's titles over their amounts, the rates left of the VAT and
    // surcharge amounts.
    const int import = PeuReixa->fontMetrics().horizontalAdvance(QStringLiteral("99.999,99")) + 12;
    const auto ampleTitol = [](const QLabel* l) { return l->fontMetrics().horizontalAdvance(l->text()) + 13; };
    const int minims[] = {0,           0,           qMax(import, ampleTitol(LPeuDto)), qMax(import, ampleTitol(LPeuBImpo)),
                          43 + import, 43 + import};
    EstrenySeparadorsPeu(s.data(), minims, 6, xTotal + 140 - 110);
    QStringList seps;
    for (int v : s)
        seps << QString::number(v);
    PeuReixa->SetSeparadors(seps);
    auto dreta = [](QLabel* l, int sep, int top, int amplada = 110) {
        amplada = qMax(amplada, l->fontMetrics().horizontalAdvance(l->text()) + 4);
        l->setGeometry(sep - amplada - 6, top, amplada, 16);
    };
    // Titles on the first line, values C (top), B, A.
    const int titol = 2;
    const int files[3] = {MostraPeuGran ? 52 : 20, 36, 20};
    dreta(LPeuSumes, s[0], titol, qMax(40, s[0] - 10));
    dreta(LPeuDto, s[2] - 7, titol);
    dreta(LPeuBImpo, s[3], titol);
    LPeuTotal->setGeometry(xTotal, titol, 140, 16);
    // The VAT and surcharge columns are titled with the party's legends, the ones the document
    // prints: a whole legend where the title row has room for it (over the columns to its right
    // while they are unused, up to the total's caption), else the column's short caption. The
    // whole legend is the hint.
    const int finsTotal =
        LPeuTotal->geometry().right() + 1 - LPeuTotal->fontMetrics().horizontalAdvance(LPeuTotal->text()) - 8;
    const bool ambRecarrec = !LPeuREQ->property("TextComplet").toString().isEmpty();
    const struct {
        QLabel* l;
        int esquerra, dretaSep, fi, curt;
    } titols[] = {{LPeuIVA, s[3], s[4], ambRecarrec ? s[4] - 6 : finsTotal, 39037},
                  {LPeuREQ, s[4], s[5], finsTotal, 39038}};
    QPalette banda = PeuReixa->palette();
    banda.setColor(QPalette::Window, QColorDeTColor(DonaColorClar(PeuReixa->Color())));
    for (const auto& t : titols) {
        const QString complet = t.l->property("TextComplet").toString();
        t.l->setToolTip(complet);
        const int x = t.esquerra + 6;
        const int ample = t.l->fontMetrics().horizontalAdvance(complet) + 4;
        const bool sencer = !complet.isEmpty() && x + ample <= t.fi;
        if (sencer) {
            t.l->setText(complet);
            t.l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            t.l->setGeometry(x, titol, ample, 16);
        } else {
            t.l->setText(complet.isEmpty() ? QString() : TextId(t.curt));
            t.l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            dreta(t.l, t.dretaSep, titol, qMax(20, t.dretaSep - t.esquerra - 12));
        }
        // A legend over the next column hides the separator line behind it: one title over both.
        t.l->setAutoFillBackground(sencer && t.l->geometry().right() >= t.dretaSep - 2);
        t.l->setPalette(banda);
    }
    for (int i = 0; i < 3; ++i) {
        const int y = files[i];
        const bool visible = i == 0 || MostraPeuGran;
        dreta(Suma[size_t(i)], s[0], y, qMax(40, s[0] - 10));
        dreta(DtoPeu[size_t(i)], s[2], y);
        dreta(Base[size_t(i)], s[3], y);
        Iva[size_t(i)]->setGeometry(s[3] + 43 - 40, y, 40, 16);
        dreta(TotIva[size_t(i)], s[4], y);
        Re[size_t(i)]->setGeometry(s[4] + 43 - 40, y, 40, 16);
        dreta(TotRe[size_t(i)], s[5], y);
        for (QLabel* l : {Suma[size_t(i)], DtoPeu[size_t(i)], Base[size_t(i)], Iva[size_t(i)], TotIva[size_t(i)],
                          Re[size_t(i)], TotRe[size_t(i)]})
            l->setVisible(visible);
    }
    ImportTotal->setGeometry(xTotal, MostraPeuGran ? files[2] : files[0], 140, 18);
    // Under the footer.
    const int yb = topPeu + alcadaPeu + 5;
    // Left to right: the balance of advances (when there is one), then the amount collected or the
    // advances used and the rest collected, then the charge sub-account.
    int x = 8;
    auto posa = [&](QLabel* l, tZ72Edit* e) {
        if (!e->isVisibleTo(Panell))
            return;
        l->move(x, yb + 2);
        e->move(x + l->width() + 8, yb);
        x = e->geometry().right() + 16;
    };
    posa(LSaldoAnticip, SaldoAnticip);
    posa(LImprCobr, EditImprCobr);
    posa(LImprAnticips, ImprAnticips);
    posa(LImprResteCobrAnticips, ImprResteCobrAnticips);
    if (!EditImprCobr->isVisibleTo(Panell) && !ImprAnticips->isVisibleTo(Panell)) {
        EditImprCobr->move(8 + LImprCobr->width() + 8, yb);
        LImprCobr->move(8, yb + 2);
        x = EditImprCobr->geometry().right() + 16;
    }
    LContrapartida->move(x, yb + 2);
    Contrapartida->move(LContrapartida->geometry().right() + 6, yb);
    // The stock warning covers the amount row while it shows, from the amount's caption on.
    PanellStock->move(LImprCobr->x(), yb);
    PanellStock->resize(PanellStock->width(), EditImprCobr->height());
    const int xObs = Contrapartida->geometry().right() + 16;
    LObsArticulo->setGeometry(xObs, yb + 2, qMax(10, w - 8 - xObs), 18);
    LObservacions->setGeometry(LObsArticulo->geometry());
    LObservacions->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TKDVECL::ColocaControls()
{
    TZ72MantGridF::ColocaControls();
    ColocaPanell();
}
