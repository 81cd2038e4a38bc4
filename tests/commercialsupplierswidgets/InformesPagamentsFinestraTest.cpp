// The payment reports' dialogs on a company of each engine: the transfer file's bank settings kept
// per user and bank, how a change of one answer sets the others, the emission date that must be
// given, and the group's fixed lists.
#include "EmpresaProva.h"
#include "KD.Informes.Pagaments.KDPAGR.h"
#include "KD.Informes.Pagaments.KDPAGR_B.h"
#include "KD.Informes.Pagaments.h"
#include "Z72.Core.Glob.h"

#include <QWidget>

using empresaprova::EmpresaProva;

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class InformesPagamentsFinestra : public EmpresaProva {
protected:
    void SetUp() override
    {
        EmpresaProva::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        context.RefrescaValorsTaulaINI();
        glob->SetDataUsuari(QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
    }
    static tZ72Opcions Respostes(const QString& remesa)
    {
        tZ72Opcions o;
        o.fPosaValorOpcio(U("Numero_Remesa"), remesa);
        o.fPosaValorOpcio(U("Descripcion_Banco"), U("Caixa & Cía"));
        o.fPosaValorOpcio(U("IBAN_Banco"), U("ES9121000418450200051332"));
        o.fPosaValorOpcio(U("BIC_Banco"), U("CAIXESBBXXX"));
        o.fPosaValorOpcio(U("Sufijo_Cliente"), U("001"));
        o.fPosaValorOpcio(U("Nombre_Archivo"), U("PAGOS1"));
        o.fPosaValorOpcio(U("Carpeta_Destino"), U("/tmp/pagos/"));
        return o;
    }
    // Runs the change of one answer; whether it was accepted, the changes and the message.
    static bool Canvia(tZ72LISRDef& def, tZ72DadesDeThread* t, const char* pregunta, const QVariant& valor, tZ72Opcions& canvis,
                       QString& missatge)
    {
        QWidget control;
        control.setObjectName(QString::fromLatin1(pregunta));
        tZ72Opcions respostes;
        respostes.fPosaValorOpcio(QString::fromLatin1(pregunta), valor);
        return def.NotificacioCanviPregunta(&control, t, missatge, canvis, respostes);
    }
};

TEST_P(InformesPagamentsFinestra, BankSettingsAreKeptPerBankAndReloadedWithTheRemittance)
{
    TKDPAGRF::GravaConfiguracioRemesa(Respostes(U("0105")));
    // Another remittance of the same bank shares them; another bank has none.
    const tZ72Opcions r = TKDPAGRF::CarregaConfiguracioRemesa(U("0199"));
    EXPECT_EQ(r.fBuscaValorOpcio(U("Descripcion_Banco")).toString(), U("Caixa & Cía"));
    EXPECT_EQ(r.fBuscaValorOpcio(U("Nombre_Archivo")).toString(), U("PAGOS1"));
    EXPECT_EQ(TKDPAGRF::CarregaConfiguracioRemesa(U("0205")).Count(), 0);
    // The customer remittances' settings are another thing.
    EXPECT_NE(IdentificadorConfiguracioRemesaPagaments(U("0105")), U("IDDLG_KDCBGR01"));

    TKDPAGRF def;
    struct Cas {
        const char* pregunta;
        QVariant valor;
        bool acceptada;
        const char* canviada;
        const char* esperat;  // nullptr: not changed
    };
    const Cas casos[] = {
        {"Numero_Remesa", U("0107"), true, "IBAN_Banco", "ES9121000418450200051332"},
        {"Numero_Remesa", U("0107"), true, "Sufijo_Cliente", "001"},
        {"Numero_Remesa", U("0301"), true, "IBAN_Banco", nullptr},
        {"IBAN_Banco", U(" ES9121000418450200051332"), true, "BIC_Banco", "CAIXESBB"},
        {"Fecha_Emision", U("20/03/26"), true, "", nullptr},
        {"Fecha_Emision", U(""), false, "", nullptr},
        {"Fecha_Emision", U("0"), false, "", nullptr},
    };
    for (const Cas& c : casos) {
        SCOPED_TRACE(std::string(c.pregunta) + " " + c.valor.toString().toStdString());
        tZ72Opcions canvis;
        QString missatge;
        EXPECT_EQ(Canvia(def, &context, c.pregunta, c.valor, canvis, missatge), c.acceptada);
        if (!c.acceptada) {
            EXPECT_FALSE(missatge.isEmpty());
        }
        if (*c.canviada == 0)
            continue;
        if (c.esperat == nullptr) {
            EXPECT_FALSE(canvis.ExisteixOpcio(QString::fromLatin1(c.canviada)));
            continue;
        }
        EXPECT_TRUE(canvis.fBuscaValorOpcio(QString::fromLatin1(c.canviada)).toString().startsWith(QString::fromLatin1(c.esperat)));
    }
}

TEST_P(InformesPagamentsFinestra, TheGroupHoldsItsEightListsAndTheirQuestions)
{
    RegistraInformesPagaments();
    TKDPagosInformesDEFF grup;
    QStringList classes;
    for (const auto& l : grup.DefineixArrayLlistesFixes())
        classes << l.Classe;
    EXPECT_EQ(classes.join(u','), U("TKDPAPPF,TKDPAANF,TKDPALRF,TKDPACIF,TKDPACCF,TKDPANXF,TKDPAGRF,TKDPALPF"));
    EXPECT_EQ(grup.DefineixPropietatsGrupLlistes().NumTagMenu, OperacioInformesPagaments);
    // Opened from the payments window on one reception: the per-document questions.
    tKDImpressioXecs x;
    x.Serie = U("A");
    x.NumeroRecepcio = U("12");
    x.Proveidor = U("4");
    x.NomProveidor = U("BODEGAS");
    TKDPACCF def;
    QStringList noms;
    for (const auto& q : def.DefineixPreguntes(&context, OpcionsImpressioXecs(x, tKDModeImpressioXecs::Dialeg, QString())))
        if (!q.Name.isEmpty())
            noms << q.Name;
    for (const char* n : {"Documentos", "FormatoXec", "FormatoPag", "Anticipo", "Serie", "Numero_Recepcion", "Lista"})
        EXPECT_TRUE(noms.contains(U(n))) << n;
    // Without a reception: the remittance's questions.
    noms.clear();
    for (const auto& q : def.DefineixPreguntes(&context, tZ72Opcions()))
        if (!q.Name.isEmpty())
            noms << q.Name;
    for (const char* n : {"Documentos", "Numero_Remesa", "Numero_Proveedor", "Agrupar_Proveedor", "Lista"})
        EXPECT_TRUE(noms.contains(U(n))) << n;
    // The receipts list opened for one supplier asks nothing and prints its pending receipts.
    TKDPAPPF pp;
    tZ72Opcions o;
    o.fPosaValorOpcio(U("NumeroProveidor"), U("4"));
    o.fPosaValorOpcio(U("NomProveidor"), U("BODEGAS"));
    QString format;
    for (const auto& q : pp.DefineixPreguntes(&context, o))
        if (q.Tipus == tZ72DialegDefTipusObjecteCalculNomLlistat)
            format = q.CalculNomInforme;
    EXPECT_EQ(format, U("KDPAPP03"));
}

EMPRESA_PROVA_MOTORS(InformesPagamentsFinestra);

}  // namespace
