// The split bill without a window: moves between the two sides (one table of cases, with the
// invariants checked after every move), saving both sides as posted invoices in one transaction,
// a failure on the second side leaving both documents as they were, paging through the table's
// billed documents, and a side counted as paid only when its payment was really posted.
#include "VQ.Operacions.TPC.Descompte.h"
#include "VQ.Operacions.TPC.Dividir.h"
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"

#include <gtest/gtest.h>

#include <map>

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

// "A1 3": article A1, 3 units; "*A2 2": component; "+SUP 1": supplement (code SUP); "\"SIN SAL":
// observation; "|": course separator. Descriptions of articles come from the masters' names.
tVQTPC_B_DadesTPL Linia(const QString& parText)
{
    tVQTPC_B_DadesTPL l;
    if (parText == u"|")
        return l;
    if (parText.startsWith(u'"')) {
        l.V_DESCRIP = parText.mid(1);
        return l;
    }
    const QStringList p = parText.split(u' ');
    QString codi = p.at(0);
    QString prefix;
    if (codi.startsWith(u'*') || codi.startsWith(u'+')) {
        prefix = codi.left(1);
        codi = codi.mid(1);
    }
    static const std::map<QString, std::pair<const char*, int>> masters = {
        {S("A1"), {"ENTRECOT", 1}}, {S("A2"), {"VINO", 2}},  {S("A3"), {"PAN", 3}},
        {S("SUP"), {"EXTRA QUESO", 1}}, {S("MENU"), {"MENU DEL DIA", 1}}, {S("2000123"), {"QUESO AL PESO", 1}},
    };
    const auto m = masters.at(codi);
    l.V_CODIGO = codi;
    l.V_DESCRIP = (prefix.isEmpty() && codi == u"SUP" ? S("+") : prefix) + S(m.first);
    l.V_TIPO_IVA = m.second;
    l.V_CANTIDAD = TextAMonedaAmbPunt(p.value(1, S("1")));
    l.V_P_UNIT = prefix == u"*" ? Money() : Money::fromInteger(codi == u"A3" ? 2 : 10);
    l.V_SECCION = codi == u"MENU" ? 300 : 100;
    return l;
}

class Dividir : public VendaTPVProva {
protected:
    void TearDown() override
    {
        fDiv.reset();
        tVQTPC_Dividir::OnAbansGravarCostat = nullptr;
        VendaTPVProva::TearDown();
    }
    // A billed invoice on table parTaula with these lines, open in the split engine.
    void Factura(int parTaula, const QStringList& parLinies, const QList<tVQTPC_B_DadesTPL>& parAltres = {})
    {
        NouModel(moNormalExecucio);
        tVQTPC_B_DadesDocumentAparcat doc;
        doc.Capcalera.V_MESA = parTaula;
        doc.Capcalera.V_TIP_DOC = etdTPV_Factura;
        doc.Capcalera.V_SER_FAC = S("A");
        for (const QString& t : parLinies)
            doc.Linies << Linia(t);
        doc.Linies << parAltres;
        PosaDocumentAReixa(doc);
        fDades->DocumentAparcat.Capcalera.V_NUM_CAP = 0;
        fDades->SerFEstat(eTPC_Alta);
        fDades->FerGravaDocument(etFacturat, parTaula, 2);
        Obre();
    }
    void Obre()
    {
        fDiv = std::make_unique<tVQTPC_Dividir>(fDades.get());
        fDiv->OnError = [this](const QString& e) { fErrors << e; };
        fDiv->Inicialitza(tEsquerra);
        ASSERT_TRUE(fDiv->CarregaDeFitxer(tEsquerra));
        fDiv->PosaTotEnBlanc(tDreta);
        fOriginal = Quantitats();
        fImportOriginal = Imports();
    }
    void Mou(tEsquerraDreta parCostat, int parFila)
    {
        fDiv->Matriu[size_t(parCostat)].SetRow(parFila);
        fDiv->MouArticle(parCostat);
    }
    QString Costat(tEsquerraDreta s) const
    {
        const tVQReixaMemoria& g = fDiv->Matriu[size_t(s)];
        QStringList r;
        for (int f = 0; f < g.GetRowCount(); ++f) {
            const QString codi = g.fGetCells(kDivCodi, f);
            const QString desc = g.fGetCells(kDivDescripcio, f);
            if (codi.isEmpty())
                r << (desc.isEmpty() ? S("|") : u'"' + desc);
            else
                r << (desc.startsWith(u'*') ? S("*") : QString()) + codi + u'x' + g.fGetCells(kDivQuantitat, f);
        }
        return r.join(u' ');
    }
    // Units by code over both sides (observations apart).
    std::map<QString, Money> Quantitats() const
    {
        std::map<QString, Money> q;
        for (tEsquerraDreta s : {tEsquerra, tDreta}) {
            const tVQReixaMemoria& g = fDiv->Matriu[size_t(s)];
            for (int f = 0; f < g.GetRowCount(); ++f)
                if (!g.fGetCells(kDivCodi, f).isEmpty())
                    q[g.fGetCells(kDivDescripcio, f).left(1) + g.fGetCells(kDivCodi, f)] +=
                        TextAMoneda(g.fGetCells(kDivQuantitat, f));
        }
        return q;
    }
    Money Imports() const
    {
        Money t;
        for (tEsquerraDreta s : {tEsquerra, tDreta})
            for (int f = 0; f < fDiv->Matriu[size_t(s)].GetRowCount(); ++f)
                t += TextAMoneda(fDiv->Matriu[size_t(s)].fGetCells(kDivImport, f));
        return t;
    }
    void ComprovaInvariantsDivisio(const QString& parPas)
    {
        SCOPED_TRACE(parPas.toStdString());
        EXPECT_EQ(Quantitats(), fOriginal);
        EXPECT_EQ(Imports(), fImportOriginal);
        for (tEsquerraDreta s : {tEsquerra, tDreta}) {
            const tAcumulats& a = fDiv->Acumulats[size_t(s)];
            Money bases, ivas;
            for (const tAcumulatIva& b : a.DesglosatIva) {
                bases += b.Base;
                ivas += b.ImpIva;
            }
            EXPECT_EQ(bases, a.Base);
            EXPECT_EQ(ivas, a.ImpIva);
            EXPECT_EQ(a.Total, a.Base + a.ImpIva + a.ImpRec - a.ImpIRPF);
            // A posted side keeps at least one unit.
            if (fDiv->NumDoc(s) != 0) {
                Money unitats;
                const tVQReixaMemoria& g = fDiv->Matriu[size_t(s)];
                for (int f = 0; f < g.GetRowCount(); ++f)
                    if (!fDiv->EsSuplement(s, f) && !fDiv->EsComponentBarrejaoCombinat(s, f))
                        unitats += TextAMoneda(g.fGetCells(kDivQuantitat, f));
                EXPECT_GE(unitats, Money::fromInteger(1));
            }
        }
    }
    int N(const QString& sql) { return Valor(sql).toInt(); }
    // The posted invoice lines of the table as "number:code x quantity", in order.
    QString LiniesPosades()
    {
        QStringList r;
        dal::Query q(Empresa(), S("SELECT L_NUM_DOC,L_CODIGO,L_CANTIDAD FROM KDLIN WHERE L_CANAL='C3' "
                                  "ORDER BY L_NUM_DOC,L_LINEA"));
        EXPECT_TRUE(q.Open());
        for (; !q.Eof(); q.Next())
            r << q.Value(0).toString() + u':' + q.Value(1).toString().trimmed() + u'x'
                     + MonedaAText(q.Value(2).value<Money>());
        return r.join(u' ');
    }

    std::unique_ptr<tVQTPC_Dividir> fDiv;
    std::map<QString, Money> fOriginal;
    Money fImportOriginal;
    QStringList fErrors;
};

TEST_P(Dividir, MovesKeepEveryUnitOnOneSide)
{
    struct Moviment {
        tEsquerraDreta costat;
        int fila;
    };
    struct Cas {
        const char* nom;
        QStringList linies;
        QList<Moviment> moviments;
        const char* esquerra;
        const char* dreta;
        int decimalsQuantitat = 3;
    } casos[] = {
        {"one unit of three, then the rest with its attached rows",
         {"A1 3", "\"POCO HECHO", "+SUP 3", "A2 1"},
         {{tEsquerra, 0}},
         "A1x2 \"POCO HECHO SUPx2 A2x1",
         "A1x1 \"POCO HECHO SUPx1"},
        {"the same group again is added to; the source row goes with its attached rows",
         {"A1 3", "\"POCO HECHO", "+SUP 3", "A2 1"},
         {{tEsquerra, 0}, {tEsquerra, 0}, {tEsquerra, 0}},
         "A2x1",
         "A1x3 \"POCO HECHO SUPx3"},
        {"half a unit moves whole", {"2000123 0.5", "A2 1"}, {{tEsquerra, 0}}, "A2x1", "2000123x0,5"},
        {"a group with other attached rows is not equal",
         {"A1 2", "A1 1", "\"SIN SAL", "A2 2"},
         {{tEsquerra, 0}, {tEsquerra, 1}, {tEsquerra, 0}},
         "A2x2",
         "A1x2 A1x1 \"SIN SAL"},
        {"menu components follow the head's ratio", {"MENU 2", "*A1 2", "*A2 3", "A3 1"},
         {{tEsquerra, 0}}, "MENUx1 *A1x1 *A2x1,5 A3x1", "MENUx1 *A1x1 *A2x1,5"},
        {"menu components rounded to whole units", {"MENU 2", "*A1 2", "*A2 3", "A3 1"},
         {{tEsquerra, 0}}, "MENUx1 *A1x1 *A2x2 A3x1", "MENUx1 *A1x1 *A2x1", 0},
        {"a supplement alone moves by itself and leaves at zero",
         {"A1 2", "+SUP 2"},
         {{tEsquerra, 1}, {tEsquerra, 1}},
         "A1x2",
         "SUPx2"},
        {"observations, components and separators stay put; a second course makes a separator",
         {"A1 2", "\"SIN SAL", "MENU 1", "*A2 1", "|", "A2 1"},
         {{tEsquerra, 1}, {tEsquerra, 3}, {tEsquerra, 4}, {tEsquerra, 5}},
         "A1x2 \"SIN SAL MENUx1 *A2x1",
         "| A2x1"},
        {"a first course goes above the separator",
         {"A1 2", "\"SIN SAL", "MENU 1", "*A2 1", "|", "A2 1"},
         {{tEsquerra, 5}, {tEsquerra, 0}},
         "A1x1 \"SIN SAL MENUx1 *A2x1",
         "A1x1 \"SIN SAL | A2x1"},
        {"a second course on a side with lines goes below a new separator",
         {"A1 1", "|", "A2 1", "A3 1"},
         {{tEsquerra, 0}, {tEsquerra, 1}},
         "| A3x1",
         "A1x1 | A2x1"},
        {"a posted side holding one unit keeps it; its supplement may go",
         {"A1 1", "+SUP 1"},
         {{tEsquerra, 0}, {tEsquerra, 1}},
         "A1x1",
         "SUPx1"},
        {"units come back to the left into their own row",
         {"A1 2", "A2 2"},
         {{tEsquerra, 0}, {tEsquerra, 1}, {tDreta, 0}},
         "A1x2 A2x1",
         "A2x1"},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.nom);
        Executa(QStringLiteral("UPDATE KDINI SET I_DEC_CANT=%1").arg(c.decimalsQuantitat));
        context.RefrescaValorsTaulaINI();
        Executa("DELETE FROM KDLIN");
        Executa("DELETE FROM KDFAC");
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDTPV");
        Factura(5, c.linies);
        if (HasFatalFailure())
            return;
        int pas = 0;
        for (const Moviment& m : c.moviments) {
            Mou(m.costat, m.fila);
            ComprovaInvariantsDivisio(QStringLiteral("move %1").arg(++pas));
        }
        EXPECT_EQ(Costat(tEsquerra), S(c.esquerra));
        EXPECT_EQ(Costat(tDreta), S(c.dreta));
    }
}

// A side's profit and commission take that side's own discount line: the percentage of its
// discount lines over its other rows lowers the discounted net price (worked by hand: ENTRECOT
// at 10 without VAT, average cost 4, waiter 3 at 100 % of margin group 1).
TEST_P(Dividir, ASidesDiscountLineLowersItsProfitAndCommission)
{
    struct Cas {
        int tipus;  // the waiter's commission kind
        const char* comissio3;  // three units and a discount of 3 (10 %)
        const char* comissio2;  // two units left with it (15 %)
        const char* comissio1;  // the unit moved to the other side (no discount)
    };
    const Cas casos[] = {{1, "30", "20", "10"}, {2, "27", "17", "10"}, {3, "15", "9", "6"}};
    for (const Cas& c : casos) {
        SCOPED_TRACE(c.tipus);
        Executa(QStringLiteral("UPDATE KDVEN SET V_TIP_COM=%1 WHERE V_NUMERO=3").arg(c.tipus));
        Executa("DELETE FROM KDTPV");
        Executa("DELETE FROM KDTPL");
        Executa("DELETE FROM KDLIN");
        Executa("DELETE FROM KDFAC");
        tVQTPC_B_DadesTPL dte;
        dte.V_CODIGO = S("0");
        dte.V_DESCRIP = DonaTextIdioma(57101) + S(" 10%");
        dte.V_TIPO_IVA = 1;
        dte.V_CANTIDAD = Money::fromInteger(-1);
        dte.V_P_UNIT = Money::fromInteger(3);
        Factura(5, {"A1 3"}, {dte});
        ASSERT_FALSE(HasFatalFailure());
        fDades->pVenedorCambrerDocument = 3;
        ASSERT_TRUE(fDiv->CarregaDeFitxer(tEsquerra));
        const tVQReixaMemoria& e = fDiv->Matriu[0];
        const tVQReixaMemoria& d = fDiv->Matriu[1];
        ASSERT_EQ(Costat(tEsquerra), S("A1x3 0x-1"));
        // 3 x (10 x 90 % - 4)
        EXPECT_EQ(TextAMoneda(e.fGetCells(kDivBenefici, 0)), Mn("15"));
        EXPECT_EQ(TextAMoneda(e.fGetCells(kDivComissio, 0)), Mn(c.comissio3));
        Mou(tEsquerra, 0);
        ASSERT_EQ(Costat(tDreta), S("A1x1"));
        // Left: 2 x (10 x 85 % - 4); right, without a discount line: 1 x (10 - 4).
        EXPECT_EQ(TextAMoneda(e.fGetCells(kDivBenefici, 0)), Mn("9"));
        EXPECT_EQ(TextAMoneda(e.fGetCells(kDivComissio, 0)), Mn(c.comissio2));
        EXPECT_EQ(TextAMoneda(d.fGetCells(kDivBenefici, 0)), Mn("6"));
        EXPECT_EQ(TextAMoneda(d.fGetCells(kDivComissio, 0)), Mn(c.comissio1));
        EXPECT_EQ(fDiv->BeneficiFactura[0], Mn("9"));
        EXPECT_EQ(fDiv->ComissioFactura[1], Mn(c.comissio1));
        // Both sides are stored with those figures, in one go.
        ASSERT_TRUE(fDiv->GravaModificats(tEsquerra));
        const QString linia = S("SELECT %1 FROM KDLIN WHERE L_CANAL='C3' AND L_NUM_DOC=%2 AND L_CODIGO='A1'");
        EXPECT_EQ(Valor(linia.arg(S("L_IMP_BEN")).arg(fDiv->NumDoc(tEsquerra))).value<Money>(), Mn("9"));
        EXPECT_EQ(Valor(linia.arg(S("L_IMP_COM")).arg(fDiv->NumDoc(tDreta))).value<Money>(), Mn(c.comissio1));
        fDiv.reset();
    }
}

// The discount line of an amount typed on the keyboard window (text 51026) counts as one of a
// percentage does, on a split side as in the sale document.
TEST_P(Dividir, BothKindsOfDiscountLineAreRecognised)
{
    struct Cas {
        QString codi, descripcio;
        bool descompte;
    };
    const Cas casos[] = {
        {S("0"), DonaTextIdioma(57101) + S(" 10%"), true},
        {S("0"), DonaTextIdioma(51026), true},
        {S(" 0 "), DonaTextIdioma(51026), true},
        {S("0"), S("Botella de agua"), false},
        {S("A1"), DonaTextIdioma(57101), false},
        {QString(), DonaTextIdioma(57101), false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(tpcdto::EsLiniaDescompteGeneral(c.codi, c.descripcio), c.descompte) << c.descripcio.toStdString();
    EXPECT_FALSE(DonaTextIdioma(51026).isEmpty());
}

TEST_P(Dividir, BothSidesAreSavedTogetherOrNotAtAll)
{
    Factura(5, {"A1 3", "A2 2"});
    ASSERT_FALSE(HasFatalFailure());
    const int esquerra = fDiv->NumCap(tEsquerra);
    Mou(tEsquerra, 0);
    Mou(tEsquerra, 1);
    ASSERT_TRUE(fDiv->GravaModificats(tEsquerra));
    EXPECT_FALSE(fDiv->Modificat[0] || fDiv->Modificat[1]);
    const int dreta = fDiv->NumCap(tDreta);
    EXPECT_NE(dreta, 0);
    EXPECT_EQ(fDiv->NumDoc(tDreta), 2);
    EXPECT_EQ(LiniesPosades(), S("1:A1x2 1:A2x1 2:A1x1 2:A2x1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT V_TOTAL FROM KDTPV WHERE V_NUM_CAP=%1").arg(dreta)).value<Money>(),
              fDiv->Total(tDreta));
    EXPECT_EQ(Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_NUM_CAP=%1").arg(dreta)).toString(), S("F"));
    // The model now holds the left document again.
    EXPECT_EQ(fDades->DocumentAparcat.Capcalera.V_NUM_CAP, esquerra);
    // The right side is posted now: its last unit is locked.
    EXPECT_FALSE(fDiv->Bloquejat[1]);
    Mou(tDreta, 0);
    EXPECT_TRUE(fDiv->Bloquejat[1]);
    Mou(tDreta, 0);
    EXPECT_EQ(Costat(tDreta), S("A2x1"));

    // A failure while storing the second side leaves both documents as they were.
    const QString abansE = Estat(esquerra), abansD = Estat(dreta), abansL = LiniesPosades();
    tVQTPC_Dividir::OnAbansGravarCostat = [](tEsquerraDreta s) {
        if (s == tDreta)
            throw Exception(S("disk full"));
    };
    EXPECT_FALSE(fDiv->GravaModificats(tEsquerra));
    EXPECT_EQ(fErrors, QStringList{S("disk full")});
    EXPECT_EQ(Estat(esquerra), abansE);
    EXPECT_EQ(Estat(dreta), abansD);
    EXPECT_EQ(LiniesPosades(), abansL);
    EXPECT_TRUE(fDiv->Modificat[0] && fDiv->Modificat[1]);
    EXPECT_EQ(fDiv->NumCap(tDreta), dreta);
    EXPECT_EQ(Costat(tEsquerra), S("A1x3 A2x1"));
    // Once the failure is gone the same changes go through.
    tVQTPC_Dividir::OnAbansGravarCostat = nullptr;
    fDiv->BotoINTClick(tDreta);
    EXPECT_EQ(fDiv->Resultat, 1);
    EXPECT_EQ(LiniesPosades(), S("1:A1x3 1:A2x1 2:A2x1"));
    // A new side that was emptied again is never stored.
    fDiv->Boto2LinBClick(tDreta);
    EXPECT_TRUE(fDiv->CostatBuit(tDreta));
    Mou(tEsquerra, 0);
    Mou(tDreta, 0);
    EXPECT_TRUE(fDiv->GravaModificats(tEsquerra));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV"), 2);
}

TEST_P(Dividir, PagingSkipsTheOtherSideAndUnnumberedDocuments)
{
    Factura(5, {"A1 4"});
    ASSERT_FALSE(HasFatalFailure());
    const int primer = fDiv->NumCap(tEsquerra);
    // Three more bills: numbers 2, 3 and 4.
    for (int i = 0; i < 3; ++i) {
        Mou(tEsquerra, 0);
        fDiv->Boto2LinBClick(tDreta);
    }
    EXPECT_EQ(LiniesPosades(), S("1:A1x1 2:A1x1 3:A1x1 4:A1x1"));
    // An open document of the same table without an invoice number, and a bill of another table.
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_SER_FAC,V_NUM_DOC,V_MESA,V_CLIENTE,V_TOTAL) "
            "VALUES (900,'F',' ','A',0,5,0,0)");
    Executa("INSERT INTO KDTPV (V_NUM_CAP,V_TIP_DOC,V_ESTADO,V_SER_FAC,V_NUM_DOC,V_MESA,V_CLIENTE,V_TOTAL) "
            "VALUES (901,'F','F','A',3,6,0,0)");
    // The right side pages back from the newest; the left side's document is skipped.
    QList<int> vistos;
    while (fDiv->BAnteriorAparcatClick(tDreta))
        vistos << fDiv->NumDoc(tDreta);
    EXPECT_EQ(vistos, (QList<int>{4, 3, 2}));
    EXPECT_EQ(fDiv->NumDoc(tDreta), 2);
    EXPECT_EQ(fDiv->NumCap(tEsquerra), primer);
    EXPECT_TRUE(fDiv->BSeguentAparcatClick(tDreta));
    EXPECT_EQ(fDiv->NumDoc(tDreta), 3);
    EXPECT_EQ(Costat(tDreta), S("A1x1"));
}

TEST_P(Dividir, ASideIsPaidOnlyWhenItsPaymentWasPosted)
{
    Factura(5, {"A1 2", "A2 1"});
    ASSERT_FALSE(HasFatalFailure());
    Mou(tEsquerra, 0);
    // The payment window closes as paid without having posted anything: the side stays, saved.
    fDiv->OnCobraCostat = [](tEsquerraDreta) { return 13; };
    fDiv->Boto2LinAClick(tDreta);
    const int dreta = fDiv->NumCap(tDreta);
    EXPECT_NE(dreta, 0);
    EXPECT_EQ(Costat(tDreta), S("A1x1"));
    EXPECT_EQ(Valor(QStringLiteral("SELECT V_ESTADO FROM KDTPV WHERE V_NUM_CAP=%1").arg(dreta)).toString(), S("F"));
    // Really paid: the side is blanked; paying the left one too accepts the split.
    fDiv->OnCobraCostat = [this](tEsquerraDreta) {
        tVQTPC_Cobraments c;
        c.Cobrat1.Import = fDades->Acumulats.Total;
        fDades->PassarDocumentACobrat(5, 2, &c);
        return 1;
    };
    fDiv->Boto2LinAClick(tDreta);
    EXPECT_TRUE(fDiv->CostatBuit(tDreta));
    EXPECT_EQ(fDiv->NumCap(tDreta), 0);
    EXPECT_EQ(fDiv->Resultat, 0);
    fDiv->Boto2LinAClick(tEsquerra);
    EXPECT_TRUE(fDiv->CostatBuit(tEsquerra));
    EXPECT_EQ(fDiv->Resultat, 1);
    EXPECT_EQ(LiniesPosades(), S("1:A1x1 1:A2x1 2:A1x1"));
    EXPECT_EQ(N("SELECT COUNT(*) FROM KDTPV WHERE V_ESTADO='F'"), 0);
}

EMPRESA_PROVA_MOTORS(Dividir);

}  // namespace
