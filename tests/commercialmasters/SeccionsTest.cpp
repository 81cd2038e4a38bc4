// The section file's rules on a company of each engine: numbering, departments, special
// discounts, formula checks, copies by reference and why a section cannot be deleted.
#include "EmpresaProva.h"
#include "KD.Mestres.DadesInicials.h"
#include "KD.Mestres.Seccions.h"
#include "Z72.Util.Exception.h"

using empresaprova::EmpresaProva;

namespace {

// Drives the section functions against a company database and reads the tables back with SQL to
// confirm what was stored. The helpers insert the sections, customers and suppliers a test needs,
// and these must exist before discounts are saved, since a discount naming a missing customer is
// refused. GravaPreusEspecials is called inside a transaction that the test opens and then commits
// or rolls back. The row checks work on lists in memory, so they are a plain TEST that needs no
// company.
class Seccions : public EmpresaProva {
protected:
    void Seccio(int numero, const QString& nom)
    {
        Executa("INSERT INTO KDSEC (S_NUMERO, S_NOMBRE) VALUES (:n, :nom)", {{"n", numero}, {"nom", nom}});
    }
    void Client(int numero, const QString& nom)
    {
        Executa("INSERT INTO KDCLI (C_NUMERO, C_EMPRESA) VALUES (:n, :nom)", {{"n", numero}, {"nom", nom}});
    }
    void Proveidor(int numero, const QString& nom)
    {
        Executa("INSERT INTO KDPRO (P_NUMERO, P_EMPRESA) VALUES (:n, :nom)", {{"n", numero}, {"nom", nom}});
    }
};

TEST_P(Seccions, NumbersAfterTheHighestAndNamesDepartments)
{
    // With no sections stored the numbering starts at 1.
    EXPECT_EQ(ProximNumero(Empresa(), "KDSEC", "S_NUMERO"), 1);
    Seccio(200, "Bebidas");
    Seccio(215, "Vinos");
    Seccio(998, "Varios");
    // The highest number is 998, so the next is 998 + 1 = 999; the free numbers between 200 and
    // 215 are not used.
    EXPECT_EQ(ProximNumero(Empresa(), "KDSEC", "S_NUMERO"), 999);
    Seccio(999, "Último");
    // Past the highest number: the window refuses with kind 6 without looking lower.
    EXPECT_GT(ProximNumero(Empresa(), "KDSEC", "S_NUMERO"), NumeroMaximSeccio);

    struct Cas {
        int numero;
        const char* propi;
        const char* numDep;
        const char* nomDep;
    };
    // The department is the hundreds of the section number: 215 gives "2" and takes its name from
    // section 200. A section that heads its own department, such as 300 or 0, uses the name passed
    // in, so it is named even though neither is stored here.
    const Cas casos[] = {
        {215, "Vinos", "2", "Bebidas"},
        {200, "Bebidas", "2", "Bebidas"},
        {310, "x", "3", ""},      // section 300 does not exist
        {300, "Postres", "3", "Postres"},
        {0, "General", "0", "General"},
    };
    for (const Cas& c : casos) {
        QString num, nom;
        DonaDepartament(Empresa(), c.numero, QString::fromUtf8(c.propi), num, nom);
        EXPECT_EQ(num, QString::fromLatin1(c.numDep)) << c.numero;
        EXPECT_EQ(nom, QString::fromUtf8(c.nomDep)) << c.numero;
    }
}

TEST_P(Seccions, SpecialDiscountsSaveAndLoadBack)
{
    Seccio(5, "Carnes");
    Client(12, "Casa Pepe");
    // Customer 12 and supplier 12 share a number, so the name loaded back shows that the row's
    // type picks the table.
    Proveidor(12, "Distribuciones");
    QList<tKDPreuEspecialSeccio> files;
    for (int i = 1; i <= 248; ++i) {
        Client(1000 + i, QStringLiteral("Cliente %1").arg(i));
        // The discounts run from 1 to 50 (i = 49 gives 50, i = 50 gives 1) and never reach 0,
        // which the row checks refuse as a missing discount.
        files.append({"C", QString::number(1000 + i), {}, QString::number(i % 50 + 1)});
    }
    files.append({"P", "12", {}, "7"});
    files.append({"G", "3", "ignored", "9"});
    files.append({"", "", "", "0"});  // empty: not written
    // 248 customers, one supplier, one group and one empty row make 251; the empty one is dropped
    // on saving, which leaves the 250 counted below.
    ASSERT_EQ(files.size(), 251);
    Empresa().StartTransaction();
    GravaPreusEspecials(Empresa(), 5, files);
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=5").toInt(), 250);

    const QList<tKDPreuEspecialSeccio> llegides = CarregaPreusEspecials(Empresa(), 5);
    ASSERT_EQ(llegides.size(), 250);
    int clients = 0;
    // The loop looks at each row's type instead of its position, so the test does not depend on
    // the order in which rows are loaded.
    for (const tKDPreuEspecialSeccio& f : llegides) {
        if (f.Tipus == "P") {
            EXPECT_EQ(f.Numero, "12");
            EXPECT_EQ(f.Nom, "Distribuciones");
            EXPECT_EQ(f.Descompte, "7");
        } else if (f.Tipus == "G") {
            EXPECT_EQ(f.Numero, "3");
            EXPECT_EQ(f.Nom, "");  // a group shows no name, never the section's
        } else {
            ++clients;
            EXPECT_TRUE(f.Nom.startsWith("Cliente ")) << f.Nom.toStdString();
        }
    }
    EXPECT_EQ(clients, 248);

    // A grid the user emptied removes every discount of the section.
    Empresa().StartTransaction();
    // Saving replaces the section's whole set of discounts instead of adding to it, so an empty
    // list leaves none.
    GravaPreusEspecials(Empresa(), 5, {});
    ASSERT_TRUE(Empresa().Commit());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=5").toInt(), 0);
}

TEST_P(Seccions, AFailedSaveWritesNoDiscount)
{
    Seccio(5, "Carnes");
    Client(12, "Casa Pepe");
    Empresa().StartTransaction();
    GravaPreusEspecials(Empresa(), 5, {{"C", "12", {}, "5"}});
    ASSERT_TRUE(Empresa().Commit());
    // A customer that does not exist breaks the key: nothing of the batch stays.
    Empresa().StartTransaction();
    // The first row is valid and would change customer 12 from 5 to 8; the second one throws. The
    // caller must then roll back, as the test does next.
    EXPECT_THROW(GravaPreusEspecials(Empresa(), 5, {{"C", "12", {}, "8"}, {"C", "77777", {}, "5"}}), Exception);
    Empresa().Rollback();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=5").toInt(), 1);
    // Still 5 and not 8: the row count alone would not show that the earlier discount came back
    // unchanged.
    EXPECT_EQ(Valor("SELECT Q_DTO FROM KDAPE WHERE Q_SECCION=5").toInt(), 5);
}

TEST(SeccionsFiles, RowChecks)
{
    using F = tKDPreuEspecialSeccio;
    // One list of rows, the index of the row to check, and the expected outcome. A text of 0 means
    // the row is accepted; otherwise columna is the grid column at fault: 0 for the type, 1 for
    // the number, 3 for the discount.
    struct Cas {
        QList<F> files;
        int fila;
        int text;
        int columna;
    };
    // A repeat means the same type and number together: C 12 twice is refused at the second row
    // even with another discount, while C 12 and P 12 may stand side by side. A wholly blank row
    // is accepted.
    const Cas casos[] = {
        {{{"C", "12", "", "5"}}, 0, 0, 0},
        {{{"", "12", "", "5"}}, 0, TextPreuEspecialSenseTipus, 0},
        {{{"C", "", "", "5"}}, 0, TextPreuEspecialSenseNumero, 1},
        {{{"C", "12", "", "0"}}, 0, TextPreuEspecialSenseDescompte, 3},
        {{{"C", "12", "", "5"}, {"C", "12", "", "6"}}, 1, TextPreuEspecialRepetit, 0},
        {{{"C", "12", "", "5"}, {"P", "12", "", "6"}}, 1, 0, 0},
        {{{"C", "12", "", "5"}, {"", "", "", ""}}, 1, 0, 0},
    };
    for (const Cas& c : casos) {
        // Both start at -1 so that an accepted row must set them to 0 itself.
        int text = -1, columna = -1;
        EXPECT_EQ(ValidaFilaPreuEspecial(c.files, c.fila, text, columna), c.text == 0) << c.text;
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(columna, c.columna);
    }
}

TEST_P(Seccions, NumbersOfCustomersSuppliersAndGroups)
{
    Client(12, "Casa Pepe");
    Proveidor(40, "Distribuciones");
    struct Cas {
        const char* numero;
        const char* tipus;
        bool valid;
        const char* nom;
    };
    // A blank type finds customer 12 as "C" does. Number 40 exists only as a supplier, so asking
    // for it as a customer fails. A group needs no stored record, only a number other than 0, and
    // has no name. Text that is not a number is refused.
    const Cas casos[] = {
        {"12", "", true, "Casa Pepe"}, {"12", "C", true, "Casa Pepe"}, {"40", "P", true, "Distribuciones"},
        {"40", "C", false, ""},        {"3", "G", true, ""},            {"0", "G", false, ""},
        {"1 OR 1=1", "C", false, ""},
    };
    for (const Cas& c : casos) {
        QString nom;
        EXPECT_EQ(DonaNomClientProveidor(Empresa(), c.numero, c.tipus, nom), c.valid) << c.numero << c.tipus;
        EXPECT_EQ(nom, QString::fromLatin1(c.nom));
    }
}

TEST_P(Seccions, CopiesDiscountsByReference)
{
    Seccio(5, "Carnes");
    Seccio(6, "Pescados");
    Client(12, "Casa Pepe");
    Empresa().StartTransaction();
    GravaPreusEspecials(Empresa(), 5, {{"C", "12", {}, "5"}, {"G", "2", {}, "3"}});
    ASSERT_TRUE(Empresa().Commit());
    QString error;
    // The test opens no transaction around the copy, unlike the save above; failure comes back as
    // false with a message in error, not as an exception.
    EXPECT_TRUE(CopiaPreusEspecialsSeccio(Empresa(), 5, 6, &error)) << error.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=6").toInt(), 2);
    // A target section that does not exist is reported, nothing copied.
    EXPECT_FALSE(CopiaPreusEspecialsSeccio(Empresa(), 5, 700, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM KDAPE WHERE Q_SECCION=700").toInt(), 0);
}

TEST_P(Seccions, SaysWhichTableUsesASection)
{
    for (int n : {1, 2, 3, 4, 5})
        Seccio(n, "S");
    Client(12, "Casa Pepe");
    Executa("INSERT INTO KDART (A_CODIGO, A_SECCION) VALUES ('A1', 1)");
    // Section 2 appears only in A_SECA3, with section 1 as the article's main one, so the reason
    // returned for 2 can only come from that secondary column.
    Executa("INSERT INTO KDART (A_CODIGO, A_SECCION, A_SECA3) VALUES ('A2', 1, 2)");
    Executa("INSERT INTO KDAPE (Q_SECCION, Q_NUM_CLI, Q_DTO) VALUES (3, 12, 5)");
    Executa("INSERT INTO KDMEZ (M_CODIGO, M_LINEA, M_SECCION) VALUES ('A1', 1, 4)");
    // The number returned depends on where the section is used: the article's main section, its
    // A_SECA3, the discounts or KDMEZ each give their own. Section 5 is used nowhere and gives
    // TextSeccioSenseUs.
    EXPECT_EQ(MotiuNoEsborratSeccio(Empresa(), 1), 32534);
    EXPECT_EQ(MotiuNoEsborratSeccio(Empresa(), 2), 32537);
    EXPECT_EQ(MotiuNoEsborratSeccio(Empresa(), 3), 32545);
    EXPECT_EQ(MotiuNoEsborratSeccio(Empresa(), 4), 32535);
    EXPECT_EQ(MotiuNoEsborratSeccio(Empresa(), 5), TextSeccioSenseUs);
}

TEST_P(Seccions, ChecksFormulasOverATestRow)
{
    Seccio(5, "Carnes");
    Executa("INSERT INTO KDART (A_CODIGO, A_SECCION) VALUES ('A1', 5)");
    struct Cas {
        const char* camp;
        const char* formula;
        bool valid;
    };
    const Cas casos[] = {
        {"S_FOR_PV1", "A_TIPO_IVA*1.5", true},
        {"S_FOR_PV1", "a_tipo_iva*2", true},   // upper-cased before the test
        {"S_FOR_PV1", "A_TIPO_IVA*(", false},  // does not compile
        {"S_FOR_PV1", "'texto'", false},      // a price must be a number
        {"S_FOR_C1", "'texto'", true},        // a default value may be anything
        {"S_FORCAN", "@T*2#resto", true},     // 12345 times 2
        {"S_FORCAN", "@T*'x'", false},
        {"S_FORPUNIT", "IVA(1)+1", true},
        {"S_COMENTAR", "lo que sea(", true},  // no test for this column
        {"S_FOR_PV2", "   ", true},
    };
    for (const Cas& c : casos) {
        // The formula is changed in place, so each case works on its own copy. It comes back in
        // upper case even when it is refused, and a blank one keeps its spaces.
        QString f = QString::fromLatin1(c.formula);
        EXPECT_EQ(ValidaFormulaSeccio(Empresa(), c.camp, f), c.valid) << c.camp << " " << c.formula;
        EXPECT_EQ(f, QString::fromLatin1(c.formula).toUpper());
    }
}


}  // namespace

EMPRESA_PROVA_MOTORS(Seccions);
