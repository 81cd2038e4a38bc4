// Open documents in KDTPV/KDTPL: save as reserved and occupied, update, number wrap and its
// bounded retry, a deleted customer recreated, browse order, table state, deletion, and a save
// whose line insert fails leaving the stored document as it was.
#include "VendaTPVProva.h"
#include "Z72.Core.Data.h"
#include "Z72.Util.Exception.h"

#include <gtest/gtest.h>

namespace {

class Emmagatzematge : public VendaTPVProva {
protected:
    // Builds a document in memory only. Each line is one unit at 10 with VAT type 1, and the total
    // is 12.10 however many lines there are, so it must not be compared with their sum.
    tVQTPC_B_DadesDocumentAparcat Document(int taula, int client, QList<QPair<QString, int>> linies)
    {
        tVQTPC_B_DadesDocumentAparcat d;
        d.Capcalera.V_MESA = taula;
        d.Capcalera.V_CLIENTE = client;
        d.Capcalera.V_TIP_DOC = etdTPV_Ticket;
        d.Capcalera.V_TOTAL = Mn("12.10");
        for (const auto& [codi, seccio] : linies) {
            tVQTPC_B_DadesTPL l;
            l.V_CODIGO = codi;
            l.V_DESCRIP = QStringLiteral("LINEA ") + codi;
            l.V_TIPO_IVA = 1;
            l.V_CANTIDAD = Mn("1");
            l.V_P_UNIT = Mn("10");
            l.V_SECCION = seccio;
            d.Linies.append(l);
        }
        return d;
    }
    // The document is taken by reference because the save writes the number it was given into
    // V_NUM_CAP; the tests read it from there. A refused save comes out as an Exception.
    void Grava(tVQTPC_B_DadesDocumentAparcat& d, tEstatDocumentTPV estat)
    {
        tVQTPC_B::GravaDocument(d, d.Capcalera.V_TIP_DOC, estat, 0, tExplotacio{}, tAcumulats{}, QStringLiteral("A"),
                                Money());
    }
};

TEST_P(Emmagatzematge, ReservedAndOccupiedRoundTrip)
{
    auto buit = Document(5, 0, {});
    Grava(buit, etReserva);
    EXPECT_EQ(buit.Capcalera.V_NUM_CAP, 1);
    tVQTPC_B_DadesDocumentAparcat llegit;
    ASSERT_TRUE(tVQTPC_B::CarregaDocumentSegonsID(1, llegit));
    EXPECT_EQ(llegit.Capcalera.V_ESTADO, etReserva);
    EXPECT_TRUE(llegit.Linies.isEmpty());
    // The counter holds the last number given out, not the next free one.
    EXPECT_EQ(Valor("SELECT I_N_CAP FROM KDINI").toInt(), 1);

    // The middle line has no code but does have a section, so it must keep its place between the
    // two articles.
    auto ple = Document(5, 0, {{QStringLiteral("A1"), 100}, {QString(), 100}, {QStringLiteral("A2"), 200}});
    Grava(ple, etOcupat);
    EXPECT_EQ(ple.Capcalera.V_NUM_CAP, 2);
    ASSERT_TRUE(tVQTPC_B::CarregaDocumentSegonsID(2, llegit));
    EXPECT_EQ(llegit.Capcalera.V_ESTADO, etOcupat);
    EXPECT_EQ(llegit.Capcalera.V_MESA, 5);
    EXPECT_EQ(llegit.Capcalera.V_TOTAL, Mn("12.10"));
    // Fatal on purpose: the checks below index the list and would read past its end if a line were
    // missing.
    ASSERT_EQ(llegit.Linies.size(), 3);
    EXPECT_EQ(llegit.Linies[0].V_CODIGO, QStringLiteral("A1"));
    EXPECT_EQ(llegit.Linies[1].V_CODIGO, QString());  // a blank code is stored as NULL
    // Asked of the table directly, since the loaded text is compared with an empty one. V_LINEA
    // counts from 1, so the line at index 1 is number 2.
    EXPECT_TRUE(Valor("SELECT V_CODIGO FROM KDTPL WHERE V_NUM_CAP=2 AND V_LINEA=2").isNull());
    EXPECT_EQ(llegit.Linies[2].V_SECCION, 200);

    // Saving it again updates the header and replaces the lines.
    llegit.Linies.removeLast();
    // The loaded document already carries number 2, and that makes the next save an update instead
    // of a new document.
    llegit.Capcalera.V_PERSONAS = 4;
    Grava(llegit, etOcupat);
    EXPECT_EQ(llegit.Capcalera.V_NUM_CAP, 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=2").toInt(), 2);
    EXPECT_EQ(Valor("SELECT V_PERSONAS FROM KDTPV WHERE V_NUM_CAP=2").toInt(), 4);

    int num = 0;
    // Table 5 has two documents here, 1 reserved and 2 occupied, and the answer is that of
    // document 1. A table without documents gives etLliure and sets the number to -1.
    EXPECT_EQ(tVQTPC_B::EstatTaulaSiOcupadaoCobrada(5, num), etReserva);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(tVQTPC_B::EstatTaulaSiOcupadaoCobrada(6, num), etLliure);
    EXPECT_EQ(num, -1);

    // Deletion needs both numbers to match.
    EXPECT_FALSE(tVQTPC_B::EsborraDocument(0, 0, 5));
    // The result is true although the lines are still there, so it does not tell whether a row was
    // deleted; the counts have to be checked apart.
    EXPECT_TRUE(tVQTPC_B::EsborraDocument(2, 99, 5));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=2").toInt(), 2);
    EXPECT_TRUE(tVQTPC_B::EsborraDocument(2, 0, 5));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV WHERE V_NUM_CAP=2").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL WHERE V_NUM_CAP=2").toInt(), 0);
}

TEST_P(Emmagatzematge, NumbersWrapAndSkipTakenOnesUpToABound)
{
    // The highest number: the next one would need seven digits, so numbering starts again at 1.
    Executa("UPDATE KDINI SET I_N_CAP=999999");
    auto d = Document(5, 0, {});
    Grava(d, etReserva);
    EXPECT_EQ(d.Capcalera.V_NUM_CAP, 1);
    EXPECT_EQ(Valor("SELECT I_N_CAP FROM KDINI").toInt(), 1);

    // A taken number is skipped; the counter never goes back below a number given out.
    Executa("UPDATE KDINI SET I_N_CAP=0");
    // With the counter at 0 the first candidate is 1, which the document above holds. The save
    // goes on to 2 and stores 2 in the counter, not 1.
    auto e = Document(6, 0, {});
    Grava(e, etReserva);
    EXPECT_EQ(e.Capcalera.V_NUM_CAP, 2);
    EXPECT_EQ(Valor("SELECT I_N_CAP FROM KDINI").toInt(), 2);

    // With every number of the bound taken the save ends in a clear error and writes nothing.
    Executa("UPDATE KDINI SET I_N_CAP=0");
    // Two attempts try 1 and 2, both held by the documents above, so the save gives up although 3
    // is free.
    tVQTPC_B::MaxIntentsNumero = 2;
    auto f = Document(7, 0, {{QStringLiteral("A1"), 100}});
    try {
        Grava(f, etOcupat);
        FAIL() << "no error";
    } catch (const Exception& ex) {
        EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QStringLiteral("número libre"))) << ex.what();
    }
    // The caller's document keeps number 0 after the failure, so it does not look like one that
    // has been stored.
    EXPECT_EQ(f.Capcalera.V_NUM_CAP, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 2);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPL").toInt(), 0);
    EXPECT_FALSE(Empresa().InTransaction());
}

TEST_P(Emmagatzematge, DeletedCustomerAndWaiterAreRecreatedOtherErrorsAreReported)
{
    // Customer 77 and waiter 44 do not come with the test data; the save itself has to add their
    // rows, and the document must keep pointing to them.
    auto d = Document(5, 77, {{QStringLiteral("A1"), 100}});
    d.Capcalera.V_VEN_CAM = 44;
    Grava(d, etOcupat);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=77").toInt(), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDVEN WHERE V_NUMERO=44").toInt(), 1);
    EXPECT_EQ(Valor("SELECT V_CLIENTE FROM KDTPV WHERE V_NUM_CAP=:N", {{"N", d.Capcalera.V_NUM_CAP}}).toInt(), 77);

    // An error of another kind is reported and creates nothing (on MySQL too).
    if (EsFirebird()) {
        // The trigger is created after the first save, so that document stays and only later
        // header inserts are refused. Firebird needs the exception to exist before a trigger can
        // name it.
        Executa("CREATE EXCEPTION E_PROVA_TPV 'header refused'");
        Executa("CREATE TRIGGER T_PROVA_TPV FOR KDTPV BEFORE INSERT AS BEGIN EXCEPTION E_PROVA_TPV; END");
    } else {
        Executa("CREATE TRIGGER T_PROVA_TPV BEFORE INSERT ON KDTPV FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT='header refused'");
    }
    // Customer 88 is missing too, so a save that recreated customers on just any error would leave
    // a row for it here.
    auto e = Document(5, 88, {});
    EXPECT_THROW(Grava(e, etReserva), Exception);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDCLI WHERE C_NUMERO=88").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 1);
}

TEST_P(Emmagatzematge, FailingLineInsertLeavesTheStoredDocumentAsItWas)
{
    auto d = Document(5, 0, {{QStringLiteral("A1"), 100}, {QStringLiteral("A2"), 200}});
    Grava(d, etOcupat);
    const int num = d.Capcalera.V_NUM_CAP;
    // The stored document as one text, taken before the failing save, so that one comparison
    // covers what that save could have changed.
    const QString abans = Estat(num);
    const int comptador = Valor("SELECT I_N_CAP FROM KDINI").toInt();

    // A line whose section does not exist: the engine refuses its insert after the header was
    // updated and the old lines removed.
    d.Capcalera.V_CLIENTE = 5;
    // Total and quantity change along with the customer, so a header or line written and not
    // undone would show up in Estat.
    d.Capcalera.V_TOTAL = Mn("99");
    d.Linies[0].V_CANTIDAD = Mn("3");
    d.Linies.append(d.Linies.first());
    // Only the last of the three lines is wrong: the two before it can be inserted, and the
    // failure comes when there is work to undo.
    d.Linies.last().V_SECCION = 999;
    EXPECT_THROW(Grava(d, etOcupat), Exception);
    EXPECT_EQ(Estat(num), abans);
    EXPECT_EQ(d.Capcalera.V_NUM_CAP, num);
    EXPECT_FALSE(Empresa().InTransaction());

    // A new document failing the same way leaves no header and no counter change.
    auto n = Document(6, 0, {{QStringLiteral("A1"), 999}});
    EXPECT_THROW(Grava(n, etOcupat), Exception);
    EXPECT_EQ(n.Capcalera.V_NUM_CAP, 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 1);
    // The number taken for the new document is given back together with its header, so the failure
    // leaves no gap.
    EXPECT_EQ(Valor("SELECT I_N_CAP FROM KDINI").toInt(), comptador);

    // Inside the caller's transaction the save neither commits nor rolls back: the caller does.
    ASSERT_TRUE(Empresa().StartTransaction());
    // Without the wrong line the save succeeds, still with total 99 and quantity 3. After the
    // caller's rollback the stored document must be the first one again, which would fail if the
    // save had committed by itself.
    d.Linies.removeLast();
    Grava(d, etOcupat);
    EXPECT_TRUE(Empresa().InTransaction());
    ASSERT_TRUE(Empresa().Rollback());
    EXPECT_EQ(Estat(num), abans);
}

TEST_P(Emmagatzematge, BrowseByTableAndByCustomer)
{
    // Documents 1..4: table 5 (customer 0), table 7 (customer 5), table 5 (customer 5), table 9.
    const QList<QPair<int, int>> docs{{5, 0}, {7, 5}, {5, 5}, {9, 0}};
    for (const auto& [taula, client] : docs) {
        auto d = Document(taula, client, {{QStringLiteral("A1"), 100}});
        Grava(d, etOcupat);
    }
    struct Cas {
        bool perTaula;
        // The key is a table or a customer, depending on perTaula; aparcat is the document to step
        // from, or the one wanted when searching by number.
        int clau, aparcat;
        tTPC_BDireccio dir;
        // With -1 the waiter does not matter. With 3 the search on table 5 finds nothing, because
        // these documents were saved without that waiter.
        int cambrer;
        int esperat;  // -1: none
    } casos[] = {
        {true, 5, 0, tTPCF_Igual, -1, 1},
        {true, 5, 3, tTPCF_Seguent, -1, 2},  // after the last of table 5 comes the first of table 7
        {true, 7, 2, tTPCF_Seguent, -1, 4},
        {true, 9, 4, tTPCF_Seguent, -1, -1},
        {true, 7, 2, tTPCF_Anterior, -1, 3},
        {true, 0, 0, tTPCF_Primer, -1, 1},
        {true, 0, 0, tTPCF_Ultim, -1, 4},
        {true, 0, 3, tTPCF_Igual_SegonsNumeroAparcat, -1, 3},
        {true, 5, 0, tTPCF_Igual, 3, -1},
        {false, 5, 0, tTPCF_Igual, -1, 2},
        {false, 0, 2, tTPCF_Seguent, -1, 3},
        {false, 0, 2, tTPCF_Anterior, -1, 1},
        {false, 0, 0, tTPCF_Ultim, -1, 4},
        // The customer search by open-document number selects that number.
        {false, 0, 3, tTPCF_Igual_SegonsNumeroAparcat, -1, 3},
        {false, 0, 8, tTPCF_Igual_SegonsNumeroAparcat, -1, -1},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(testing::Message() << c.perTaula << " " << c.clau << " " << c.aparcat << " " << int(c.dir));
        tVQTPC_B_DadesDocumentAparcat d;
        // Both searches take the same arguments, so one table of cases serves them; only the
        // meaning of the key differs.
        const bool trobat = c.perTaula
                                ? tVQTPC_B::CarregaDocumentSegonsTaula(c.clau, c.aparcat, c.dir, c.cambrer, d)
                                : tVQTPC_B::CarregaDocumentSegonsClient(c.clau, c.aparcat, c.dir, c.cambrer, d);
        EXPECT_EQ(trobat, c.esperat >= 0);
        if (trobat) {
            EXPECT_EQ(d.Capcalera.V_NUM_CAP, c.esperat);
            // A document found by browsing comes with its lines, not just its header.
            EXPECT_EQ(d.Linies.size(), 1);
        }
    }
}

TEST_P(Emmagatzematge, TicketsAndDeliveryNotesAreNeverStoredAsBilled)
{
    auto d = Document(5, 0, {{QStringLiteral("A1"), 100}});
    struct Cas {
        tTipusDocumentTPV tipus;
        tEstatDocumentTPV estat;
        const char* missatge;
    } casos[] = {
        {etdTPV_Ticket, etFacturat, "Ticket no se puede aparcar en estado facturado"},
        {etdTPV_Albara, etFacturat, "Albarán no se puede aparcar en estado facturado"},
    };
    for (const Cas& c : casos) {
        d.Capcalera.V_TIP_DOC = c.tipus;
        try {
            // Type and state are passed as arguments, and the type must agree with the one in the
            // header, which is set just before.
            tVQTPC_B::GravaDocument(d, c.tipus, c.estat, 0, tExplotacio{}, tAcumulats{}, QString(), Money());
            // Only records the failure, so the second case still runs; FAIL would leave the test
            // here.
            ADD_FAILURE() << "no error";
        } catch (const Exception& ex) {
            EXPECT_TRUE(QString::fromUtf8(ex.what()).contains(QString::fromUtf8(c.missatge))) << ex.what();
        }
    }
    // Checked after both cases: the refusal comes without a stored document and without posted
    // lines.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDTPV").toInt(), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDLIN").toInt(), 0);
}

// A plain TEST, run once and without the fixture, because nothing here touches a database.
TEST(Explotacio, SectionsOfAThousandAndAboveCountInTheLastSlot)
{
    // The slot is the section divided by 100 and held between 0 and 9: 199 gives 1, 12345 stops at
    // 9 and -5 at 0.
    EXPECT_EQ(SlotExplotacio(0), 0);
    EXPECT_EQ(SlotExplotacio(199), 1);
    EXPECT_EQ(SlotExplotacio(999), 9);
    EXPECT_EQ(SlotExplotacio(1000), 9);
    EXPECT_EQ(SlotExplotacio(12345), 9);
    EXPECT_EQ(SlotExplotacio(-5), 0);
    // A document's lines by family: a section beyond 999 lands in the last slot.
    tVQReixaMemoria reixa(14, 3);
    tVQTPC_Dades dades;
    // The model gets only the address, so the grid is declared first and is destroyed after it.
    dades.Reixa = &reixa;
    const char* const files[][3] = {{"A", "150", "10"}, {"B", "1200", "2,5"}, {"C", "180", "1"}};
    for (int r = 0; r < 3; ++r) {
        reixa.fSetCells(dades.kColTPVCodi, r, QString::fromLatin1(files[r][0]));
        reixa.fSetCells(dades.kColTPVSeccio, r, QString::fromLatin1(files[r][1]));
        reixa.fSetCells(dades.kColTPVImport, r, QString::fromLatin1(files[r][2]));
    }
    // The amounts are read from the cells as text, and 2,5 is two and a half only with a decimal
    // comma. The separators are reset after the call so that they do not reach other tests.
    SetLocalSeparators(u',', u'.');
    tExplotacio e;
    dades.OmpleExplotacio(e);
    ResetLocalSeparators();
    // Sections 150 and 180 share slot 1, 10 + 1 = 11; section 1200 falls in slot 9 with its 2.5,
    // and slot 0 stays at zero.
    EXPECT_EQ(e[1], Mn("11"));
    EXPECT_EQ(e[9], Mn("2.5"));
    EXPECT_EQ(e[0], Money());
}

// Runs the TEST_P cases of this fixture; the plain TEST above does not depend on it.
EMPRESA_PROVA_MOTORS(Emmagatzematge);

}  // namespace
