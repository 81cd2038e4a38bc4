/*
 * Checks and converts Spanish account numbers, IBANs and BICs against a bank table built into the
 * code. The pure functions work on their arguments and the constant tables; the interactive ones
 * build on them and put their questions through askYes and inform. In those, a true result lets
 * the user leave the field and a false one holds it, which is also the result after an accepted
 * correction, so a corrected value goes through the check again. ValidaCompteOIBAN is the widest
 * entry: it sends a text to the account check, the foreign IBAN check or the Spanish IBAN check by
 * its length and first characters. The length is tested before the digits, because the arithmetic
 * relies on fixed positions.
 */
#include "Z72.Util.Bank.h"

#include "Z72.Util.Exception.h"
#include "Z72.Util.Hooks.h"
#include "Z72.Util.SpanishCodes.h"
#include "Z72.Util.Text.h"

#include <iterator>

namespace {

// One bank of the table. The pointers refer to string literals, so a row owns nothing and stays
// usable for the whole run of the program.
struct BankRow {
    // Eleven characters in upper case. ExisteixBIC and DonaNomBancDeBIC raise only the sought text
    // to upper case, so a row written in lower case would not be found.
    const char* bic;
    // Four digits kept as text so that the leading zeros survive in DonaLlistaBancs; DonaBICDeBanc
    // compares the code as a number instead.
    const char* code;
    // UTF-8, since names hold letters such as Ñ; it has to go through utf8() and not through a
    // Latin-1 conversion.
    const char* name;
    // Abbreviated to 20 characters at most in the present rows. UTF-8 like the full name.
    const char* shortName;
};

// The Spanish banks by code (1465 stands after 2108 on purpose: lookups take the first match
// in this order). BNPAESMMXXX belongs to two codes, 0058 first.
const BankRow kBanks[] = {
        {"BDEPESM1XXX", "0003", "BANCO DE DEPOSITOS, S.A.", "BANCO DE DEPOSITOS"},
        {"ALLFESMMXXX", "0011", "ALLFUNDS BANK, S.A.", "ALLFUNDS BANK"},
        {"DEUTESBBXXX", "0019", "DEUTSCHE BANK, SOCIEDAD ANONIMA ESPAÑOLA", "DEUTSCHE BANK"},
        {"BAEMESM1XXX", "0030", "BANESTO ", "BANESTO"},
        {"SABNESMMXXX", "0036", "SANTANDER INVESTMENT, S.A.", "SANTANDER INVESTMENT"},
        {"BSSSESM2XXX", "0038", "CACEIS BANK SPAIN, S.A.", "CACEIS BANK SPAIN"},
        {"BSCHESMMXXX", "0049", "BANCO SANTANDER, S.A.", "BANCO SANTANDER"},
        {"BNPAESMMXXX", "0058", "BNP PARIBAS ESPAÑA, S.A.", "BNP PARIBAS ESPAÑA"},
        {"BMARES2MXXX", "0061", "BANCA MARCH, S.A.", "BANCA MARCH"},
        {"OPENESMMXXX", "0073", "OPEN BANK, S.A.", "OPENBANK"},
        {"POPUESMMXXX", "0075", "BANCO POPULAR ESPAÑOL, S.A.", "BANCO POPULAR"},
        {"BAPUES22XXX", "0078", "BANCA PUEYO, S.A.", "BANCA PUEYO"},
        {"BSABESBBXXX", "0081", "BANCO DE SABADELL, S.A.", "BANCO SABADELL"},
        {"RENBESMMXXX", "0083", "RENTA 4 BANCO, S.A.", "RENTA 4 BANCO"},
        {"ALACESM1XXX", "0091", "BANCO DE ALBACETE, S.A.", "BANCO DE ALBACETE"},
        {"BVALESMMXXX", "0094", "RBC INVESTOR SERVICES ESPAÑA, S.A.", "RBC INVESTOR SERV."},
        {"SOGEESMMXXX", "0108", "SOCIETE GENERALE, SUCURSAL EN ESPAÑA", "SOCIETE GENERALE"},
        {"INBBESM1XXX", "0113", "BANCO INDUSTRIAL DE BILBAO, S.A.", "BANCO IND. BILBAO"},
        {"OCBAESM1XXX", "0121", "BANCO OCCIDENTAL, S.A.", "BANCO OCCIDENTAL"},
        {"CITIES2XXXX", "0122", "CITIBANK ESPAÑA, S.A.", "CITIBANK ESPAÑA"},
        {"BAOFESM1XXX", "0125", "BANCOFAR, S.A.", "BANCOFAR"},
        {"BKBKESMMXXX", "0128", "BANKINTER, S.A.", "BANKINTER"},
        {"CGDIESMMXXX", "0130", "BANCO CAIXA GERAL, S.A.", "BANCO CAIXA GERAL"},
        {"BESMESMMXXX", "0131", "NOVO BANCO, S.A., SUCURSAL EN ESPAÑA", "NOVO BANCO"},
        {"MIKBESB1XXX", "0133", "NUEVO MICRO BANK, S.A.", "MICROBANK"},
        {"AREBESMMXXX", "0136", "ARESBANK, S.A.", "ARESBANK"},
        {"BKOAES22XXX", "0138", "BANKOA, S.A.", "BANKOA"},
        {"DBSCESMMXXX", "0145", "DEUTSCHE BANK, A.G., SUCURSAL EN ESPAÑA", "DEUTSCHE BANK AG"},
        {"BNPAESMMXXX", "0149", "BNP PARIBAS, S.E.", "BNP PARIBAS"},
        {"CHASESM3XXX", "0151", "JPMORGAN CHASE BANK, NATIONAL ASSOCIATION, SUCURSAL EN ESPAÑA", "JPMORGAN CHASE BANK"},
        {"BPLCESMMXXX", "0152", "BARCLAYS BANK PLC, SUCURSAL EN ESPAÑA", "BARCLAYS BANK"},
        {"BSUIESMMXXX", "0154", "CREDIT AGRICOLE CORPORATE AND INVESTMENT BANK, SUCURSAL EN ESPAÑA", "CREDIT AGRICOLE CIB"},
        {"BRASESMMXXX", "0155", "BANCO DO BRASIL, S.A., SUCURSAL EN ESPAÑA", "BANCO DO BRASIL"},
        {"COBAESMXXXX", "0159", "COMMERZBANK AKTIENGESELLSCHAFT, SUCURSAL EN ESPAÑA", "COMMERZBANK"},
        {"BOTKESMXXXX", "0160", "MUFG BANK (EUROPE) N.V., SUCURSAL EN ESPAÑA", "MUFG BANK"},
        {"MIDLESMMXXX", "0162", "HSBC BANK PLC, SUCURSAL EN ESPAÑA", "HSBC BANK"},
        {"GEBAESMMXXX", "0167", "BNP PARIBAS FORTIS, S.A., N.V., SUCURSAL EN ESPAÑA", "BNP PARIBAS FORTIS"},
        {"NACNESMMXXX", "0169", "BANCO DE LA NACION ARGENTINA, SUCURSAL EN ESPAÑA", "BANCO NACION ARGENT."},
        {"BBVAESMMXXX", "0182", "BANCO BILBAO VIZCAYA ARGENTARIA, S.A.", "BBVA"},
        {"BEDFESM1XXX", "0184", "BANCO EUROPEO DE FINANZAS, S.A.", "BANCO EUROPEO FINANZ"},
        {"BFIVESBBXXX", "0186", "BANCO MEDIOLANUM, S.A.", "BANCO MEDIOLANUM"},
        {"ALCLESMMXXX", "0188", "BANCO ALCALA, S.A.", "BANCO ALCALA"},
        {"BBPIESMMXXX", "0190", "BANCO BPI, S.A., SUCURSAL EN ESPAÑA", "BANCO BPI"},
        {"WELAESMMXXX", "0196", "PORTIGON AG, SUCURSAL EN ESPAÑA", "PORTIGON"},
        {"BCOEESMMXXX", "0198", "BANCO COOPERATIVO ESPAÑOL, S.A.", "BANCO COOPERATIVO"},
        {"PRVBESB1XXX", "0200", "PRIVAT BANK DEGROOF, S.A.", "PRIVAT BANK DEGROOF"},
        {"PROAESMMXXX", "0211", "EBN BANCO DE NEGOCIOS, S.A.", "EBN BANCO"},
        {"POHIESMMXXX", "0216", "TARGOBANK, S.A.", "TARGOBANK"},
        {"FCEFESM1XXX", "0218", "FCE BANK PLC, SUCURSAL EN ESPAÑA", "FCE BANK"},
        {"BMCEESMMXXX", "0219", "BANQUE MAROCAINE DU COMMERCE EXTERIEUR INTERNATIONAL, S.A.", "BMCE INTERNATIONAL"},
        {"FIOFESM1XXX", "0220", "BANCO FINANTIA SOFINLOC, S.A.", "BANCO FINANTIA"},
        {"SCFBESMMXXX", "0224", "SANTANDER CONSUMER FINANCE, S.A.", "SANTANDER CONSUMER"},
        {"FIEIESM1XXX", "0225", "BANCO CETELEM, S.A.", "BANCO CETELEM"},
        {"UBSWESMMXXX", "0226", "UBS EUROPE SE, SUCURSAL EN ESPAÑA", "UBS EUROPE"},
        {"POPLESMMXXX", "0229", "WIZINK BANK, S.A.", "WIZINK BANK"},
        {"DSBLESMMXXX", "0231", "DEXIA SABADELL, S.A.", "DEXIA SABADELL"},
        {"INVLESMMXXX", "0232", "BANCO INVERSIS, S.A.", "BANCO INVERSIS"},
        {"POPIESMMXXX", "0233", "POPULAR BANCA PRIVADA, S.A.", "POPULAR BANCA PRIV."},
        {"CCOCESMMXXX", "0234", "BANCO CAMINOS, S.A.", "BANCO CAMINOS"},
        {"PICHESMMXXX", "0235", "BANCO PICHINCHA ESPAÑA, S.A.", "BANCO PICHINCHA"},
        {"CSURES2CXXX", "0237", "CAJASUR BANCO, S.A.", "CAJASUR BANCO"},
        {"PSTRESMMXXX", "0238", "BANCO PASTOR, S.A.", "BANCO PASTOR"},
        {"EVOBESMMXXX", "0239", "EVO BANCO, S.A.", "EVO BANCO"},
        {"BCCAESMMXXX", "0240", "BANCO DE CREDITO SOCIAL COOPERATIVO, S.A.", "BANCO CREDITO SOCIAL"},
        {"PRDVESM1XXX", "0241", "A&G BANCA PRIVADA, S.A.", "A&G BANCA PRIVADA"},
        {"GBMNESMMXXX", "0487", "BANCO MARE NOSTRUM, S.A.", "BANCO MARE NOSTRUM"},
        {"AGRIESB1XXX", "1451", "CAISSE REGIONALE DE CREDIT AGRICOLE MUTUEL SUD-MEDITERRANEE, SUCURSAL EN ESPAÑA", "CREDIT AGRICOLE SUD"},
        {"LLISESM1XXX", "1457", "DE LAGE LANDEN INTERNATIONAL B.V., SUCURSAL EN ESPAÑA", "DE LAGE LANDEN"},
        {"PRABESMMXXX", "1459", "COOPERATIEVE RABOBANK U.A., SUCURSAL EN ESPAÑA", "RABOBANK"},
        {"CRESESMMXXX", "1460", "CREDIT SUISSE AG, SUCURSAL EN ESPAÑA", "CREDIT SUISSE"},
        {"BPIPESM1XXX", "1470", "BANCO PORTUGUES DE INVESTIMENTO, S.A., SUCURSAL EN ESPAÑA", "BANCO PORTUGUES INV."},
        {"CITIESMXXXX", "1474", "CITIBANK EUROPE PLC, SUCURSAL EN ESPAÑA", "CITIBANK EUROPE"},
        {"NATXESMMXXX", "1479", "NATIXIS, S.A., SUCURSAL EN ESPAÑA", "NATIXIS"},
        {"BOFAES2XXXX", "1485", "BANK OF AMERICA EUROPE DAC, SUCURSAL EN ESPAÑA", "BANK OF AMERICA"},
        {"PICTESMMXXX", "1488", "PICTET & CIE (EUROPE), S.A., SUCURSAL EN ESPAÑA", "PICTET & CIE"},
        {"SELFESMMXXX", "1490", "SELF TRADE BANK, S.A.", "SELF BANK"},
        {"TRIOESMMXXX", "1491", "TRIODOS BANK, N.V., SUCURSAL EN ESPAÑA", "TRIODOS BANK"},
        {"BCITESMMXXX", "1494", "INTESA SANPAOLO, S.P.A., SUCURSAL EN ESPAÑA", "INTESA SANPAOLO"},
        {"ESSIESMMXXX", "1497", "HAITONG BANK, S.A., SUCURSAL EN ESPAÑA", "HAITONG BANK"},
        {"DPBBESM1XXX", "1501", "DEUTSCHE PFANDBRIEFBANK AG, SUCURSAL EN ESPAÑA", "DEUTSCHE PFANDBRIEF."},
        {"RCINESM1XXX", "1508", "RCI BANQUE, S.A., SUCURSAL EN ESPAÑA", "RCI BANQUE"},
        {"CGDIES21XXX", "1513", "CAIXA GERAL DE DEPOSITOS, S.A., SUCURSAL EN ESPAÑA", "CAIXA GERAL DEPOSIT."},
        {"BCDMESMMXXX", "1525", "BANQUE CHAABI DU MAROC, SUCURSAL EN ESPAÑA", "BANQUE CHAABI"},
        {"KBLXESMMXXX", "1535", "KBL EUROPEAN PRIVATE BANKERS, S.A., SUCURSAL EN ESPAÑA", "KBL EUROPEAN"},
        {"ICBKESMMXXX", "1538", "INDUSTRIAL AND COMMERCIAL BANK OF CHINA (EUROPE), S.A., SUCURSAL EN ESPAÑA", "ICBC EUROPE"},
        {"BIGKESM1XXX", "1539", "BIGBANK AS CONSUMER FINANCE, SUCURSAL EN ESPAÑA", "BIGBANK"},
        {"BCMAESMMXXX", "1541", "ATTIJARIWAFA BANK EUROPE, SUCURSAL EN ESPAÑA", "ATTIJARIWAFA BANK"},
        {"BACAESMMXXX", "1544", "ANDBANK ESPAÑA, S.A.", "ANDBANK ESPAÑA"},
        {"AGRIESMMXXX", "1545", "CA INDOSUEZ WEALTH (EUROPE), SUCURSAL EN ESPAÑA", "CA INDOSUEZ WEALTH"},
        {"LOCYESMMXXX", "1547", "BANQUE LOMBARD ODIER & CIE, S.A., SUCURSAL EN ESPAÑA", "LOMBARD ODIER"},
        {"ETICES21XXX", "1550", "BANCA POPOLARE ETICA, SOCIETA COOPERATIVA PER AZIONI, SUCURSAL EN ESPAÑA", "BANCA POPOLARE ETICA"},
        {"MIRAESMMXXX", "1552", "MIRABAUD & CIE (EUROPE), S.A., SUCURSAL EN ESPAÑA", "MIRABAUD & CIE"},
        {"PCBCESBBXXX", "1553", "CHINA CONSTRUCTION BANK (EUROPE), S.A., SUCURSAL EN ESPAÑA", "CHINA CONSTRUCTION"},
        {"FASNESM1XXX", "1554", "BFF BANK, S.P.A., SUCURSAL EN ESPAÑA", "BFF BANK"},
        {"UNCRESMAXXX", "1557", "UNICREDIT, S.P.A., SUCURSAL EN ESPAÑA", "UNICREDIT"},
        {"IBJTESM1XXX", "1559", "MIZUHO BANK EUROPE N.V., SUCURSAL EN ESPAÑA", "MIZUHO BANK"},
        {"CECAESMMXXX", "2000", "CECABANK, S.A.", "CECABANK"},
        {"CAHMESMMXXX", "2038", "BANKIA, S.A.", "BANKIA"},
        {"CECAESMM045", "2045", "CAJA DE AHORROS Y MONTE DE PIEDAD DE ONTINYENT", "CAIXA ONTINYENT"},
        {"CECAESMM048", "2048", "LIBERBANK, S.A.", "LIBERBANK"},
        {"CECAESMM056", "2056", "COLONYA - CAIXA D'ESTALVIS DE POLLENSA", "COLONYA CAIXA POLLEN"},
        {"CAGLESMMXXX", "2080", "ABANCA CORPORACION BANCARIA, S.A.", "ABANCA"},
        {"CAZRES2ZXXX", "2085", "IBERCAJA BANCO, S.A.", "IBERCAJA BANCO"},
        {"BASKES2BXXX", "2095", "KUTXABANK, S.A.", "KUTXABANK"},
        {"CAIXESBBXXX", "2100", "CAIXABANK, S.A.", "CAIXABANK"},
        {"UCJAES2MXXX", "2103", "UNICAJA BANCO, S.A.", "UNICAJA BANCO"},
        {"CECAESMM105", "2105", "BANCO DE CASTILLA-LA MANCHA, S.A.", "BANCO CASTILLA-LA M."},
        {"CSPAES2L108", "2108", "BANCO DE CAJA ESPAÑA DE INVERSIONES, SALAMANCA Y SORIA, S.A.", "BANCO CEISS"},
        {"INGDESMMXXX", "1465", "ING BANK N.V., SUCURSAL EN ESPAÑA", "ING BANK"},
        {"BCOEESMM001", "3001", "CAJA RURAL DE ALMENDRALEJO, SOCIEDAD COOPERATIVA DE CREDITO", "CR ALMENDRALEJO"},
        {"BCOEESMM005", "3005", "CAJA RURAL CENTRAL, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL CENTRAL"},
        {"BCOEESMM007", "3007", "CAJA RURAL DE GIJON, SOCIEDAD COOPERATIVA ASTURIANA DE CREDITO", "CAJA RURAL GIJON"},
        {"BCOEESMM008", "3008", "CAJA RURAL DE NAVARRA, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL NAVARRA"},
        {"BCOEESMM009", "3009", "CAJA RURAL DE EXTREMADURA, SOCIEDAD COOPERATIVA DE CREDITO", "CR EXTREMADURA"},
        {"BCOEESMM016", "3016", "CAJA RURAL DE SALAMANCA, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL SALAMANCA"},
        {"BCOEESMM017", "3017", "CAJA RURAL DE SORIA, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL SORIA"},
        {"BCOEESMM018", "3018", "CAJA RURAL REGIONAL SAN AGUSTIN FUENTE ALAMO MURCIA, SOCIEDAD COOPERATIVA DE CREDITO", "CR REGIONAL MURCIA"},
        {"BCOEESMM020", "3020", "CAJA RURAL DE UTRERA, SOCIEDAD COOPERATIVA ANDALUZA DE CREDITO", "CAJA RURAL UTRERA"},
        {"BCOEESMM023", "3023", "CAJA RURAL DE GRANADA, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL GRANADA"},
        {"CDENESBBXXX", "3025", "CAIXA DE CREDIT DELS ENGINYERS - CAJA DE CREDITO DE LOS INGENIEROS, S. COOP. DE CREDITO", "CAIXA ENGINYERS"},
        {"BCOEESMM029", "3029", "CAJA DE CREDITO DE PETREL, CAJA RURAL, COOPERATIVA DE CREDITO VALENCIANA", "CAJA CREDITO PETREL"},
        {"CLPEES2MXXX", "3035", "CAJA LABORAL POPULAR, COOPERATIVA DE CREDITO", "LABORAL KUTXA"},
        {"BCOEESMM045", "3045", "CAIXA RURAL ALTEA, COOPERATIVA DE CREDITO VALENCIANA", "CAIXA RURAL ALTEA"},
        {"CCRIES2AXXX", "3058", "CAJAMAR CAJA RURAL, SOCIEDAD COOPERATIVA DE CREDITO", "CAJAMAR"},
        {"BCOEESMM059", "3059", "CAJA RURAL DE ASTURIAS, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL ASTURIAS"},
        {"BCOEESMM060", "3060", "CAJA RURAL DE BURGOS, FUENTEPELAYO, SEGOVIA Y CASTELLDANS, S. COOP. DE CREDITO", "CAJAVIVA"},
        {"BCOEESMM067", "3067", "CAJA RURAL DE JAEN, BARCELONA Y MADRID, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL JAEN"},
        {"BCOEESMM070", "3070", "CAIXA RURAL GALEGA, SOCIEDAD COOPERATIVA DE CREDITO LIMITADA GALLEGA", "CAIXA RURAL GALEGA"},
        {"BCOEESMM076", "3076", "CAJASIETE, CAJA RURAL, SOCIEDAD COOPERATIVA DE CREDITO", "CAJASIETE"},
        {"BCOEESMM080", "3080", "CAJA RURAL DE TERUEL, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL TERUEL"},
        {"BCOEESMM081", "3081", "CAJA RURAL DE CASTILLA-LA MANCHA, SOCIEDAD COOPERATIVA DE CREDITO", "EUROCAJA RURAL"},
        {"BCOEESMM085", "3085", "CAJA RURAL DE ZAMORA, COOPERATIVA DE CREDITO", "CAJA RURAL ZAMORA"},
        {"BCOEESMM089", "3089", "CAJA RURAL DE BAENA NTRA. SRA. DE GUADALUPE, SOCIEDAD COOPERATIVA DE CREDITO ANDALUZA", "CAJA RURAL BAENA"},
        {"BCOEESMM095", "3095", "CAJA RURAL SAN ROQUE DE ALMENARA, S. COOP. DE CREDITO V.", "CR ALMENARA"},
        {"BCOEESMM096", "3096", "CAIXA RURAL DE L'ALCUDIA, SOCIEDAD COOPERATIVA VALENCIANA DE CREDITO", "CAIXA RURAL ALCUDIA"},
        {"BCOEESMM098", "3098", "CAJA RURAL NUESTRA SEÑORA DEL ROSARIO, S. COOP. ANDALUZA DE CREDITO", "CR NTRA SRA ROSARIO"},
        {"BCOEESMM102", "3102", "CAIXA RURAL SANT VICENT FERRER DE LA VALL D'UIXO, COOP. DE CREDIT V.", "CR VALL D'UIXO"},
        {"BCOEESMM104", "3104", "CAJA RURAL DE CAÑETE DE LAS TORRES NTRA. SRA. DEL CAMPO, S. COOP. ANDALUZA DE CREDITO", "CR CAÑETE TORRES"},
        {"BCOEESMM105", "3105", "CAIXA RURAL DE CALLOSA D'EN SARRIA, COOPERATIVA DE CREDITO VALENCIANA", "CR CALLOSA SARRIA"},
        {"BCOEESMM110", "3110", "CAJA RURAL CATOLICO AGRARIA, S. COOP. DE CREDITO V.", "CR CATOLICO AGRARIA"},
        {"BCOEESMM111", "3111", "CAIXA RURAL LA VALL SAN ISIDRO, SOCIEDAD COOPERATIVA DE CREDITO VALENCIANA", "CR LA VALL"},
        {"BCOEESMM112", "3112", "CAJA RURAL SAN JOSE DE BURRIANA, S. COOP. DE CREDITO V.", "CR BURRIANA"},
        {"BCOEESMM113", "3113", "CAJA RURAL SAN JOSE DE ALCORA, S. COOP. DE CREDITO V.", "CR ALCORA"},
        {"BCOEESMM115", "3115", "CAJA RURAL NUESTRA MADRE DEL SOL, S. COOP. ANDALUZA DE CREDITO", "CR MADRE DEL SOL"},
        {"BCOEESMM117", "3117", "CAIXA RURAL D'ALGEMESI, S. COOP. V. DE CREDIT", "CAIXA RURAL ALGEMESI"},
        {"BCOEESMM118", "3118", "CAIXA RURAL TORRENT, COOPERATIVA DE CREDIT VALENCIANA", "CAIXA RURAL TORRENT"},
        {"BCOEESMM119", "3119", "CAJA RURAL SAN JAIME DE ALQUERIAS NIÑO PERDIDO, S. COOP. DE CREDITO V.", "CR ALQUERIAS"},
        {"BCOEESMM121", "3121", "CAJA RURAL DE CHESTE, SOCIEDAD COOPERATIVA DE CREDITO VALENCIANA", "CAJA RURAL CHESTE"},
        {"BCOEESMM123", "3123", "CAIXA RURAL DE TURIS, COOPERATIVA DE CREDITO VALENCIANA", "CAIXA RURAL TURIS"},
        {"BCOEESMM127", "3127", "CAJA RURAL DE CASAS IBAÑEZ, S. COOP. DE CREDITO DE CASTILLA-LA MANCHA", "CR CASAS IBAÑEZ"},
        {"BCOEESMM130", "3130", "CAJA RURAL SAN JOSE DE ALMASSORA, S. COOP. DE CREDITO V.", "CR ALMASSORA"},
        {"BCOEESMM134", "3134", "CAJA RURAL NUESTRA SEÑORA DE LA ESPERANZA DE ONDA, S. COOP. DE CREDITO V.", "CR ONDA"},
        {"BCOEESMM135", "3135", "CAJA RURAL SAN JOSE DE NULES, S. COOP. DE CREDITO V.", "CR NULES"},
        {"BCOEESMM138", "3138", "CAJA RURAL DE BETXI, S. COOP. DE CREDITO V.", "CR BETXI"},
        {"BCOEESMM140", "3140", "CAJA RURAL DE GUISSONA, SOCIEDAD COOPERATIVA DE CREDITO", "CR GUISSONA"},
        {"BCOEESMM144", "3144", "CAJA RURAL DE VILLAMALEA, S. COOP. DE CREDITO AGRARIO DE CASTILLA-LA MANCHA", "CR VILLAMALEA"},
        {"BCOEESMM150", "3150", "CAJA RURAL DE ALBAL, COOP. DE CREDITO V.", "CR ALBAL"},
        {"BCOEESMM152", "3152", "CAJA RURAL DE VILLAR, COOP. DE CREDITO V.", "CR VILLAR"},
        {"BCOEESMM157", "3157", "CAJA RURAL LA JUNQUERA DE CHILCHES, S. COOP. DE CREDITO V.", "CR CHILCHES"},
        {"BCOEESMM159", "3159", "CAIXA POPULAR-CAIXA RURAL, S. COOP. DE CREDITO V.", "CAIXA POPULAR"},
        {"BCOEESMM160", "3160", "CAIXA RURAL SANT JOSEP DE VILAVELLA, S. COOP. DE CREDITO V.", "CR VILAVELLA"},
        {"BCOEESMM162", "3162", "CAIXA RURAL BENICARLO, S. COOP. DE CREDIT V.", "CR BENICARLO"},
        {"BCOEESMM165", "3165", "CAJA RURAL SAN ISIDRO DE VILAFAMES, S. COOP. DE CREDITO V.", "CR VILAFAMES"},
        {"BCOEESMM166", "3166", "CAIXA RURAL LES COVES DE VINROMA, S. COOP. DE CREDIT V.", "CR COVES DE VINROMA"},
        {"BCOEESMM174", "3174", "CAIXA RURAL VINAROS, S. COOP. DE CREDIT V.", "CAIXA RURAL VINAROS"},
        {"BCOEESMM179", "3179", "CAJA RURAL DE ALGINET, SOCIEDAD COOPERATIVA CREDITO VALENCIANA", "CR ALGINET"},
        {"CASDESBBXXX", "3183", "CAJA DE ARQUITECTOS, SOCIEDAD COOPERATIVA DE CREDITO", "ARQUIA"},
        {"BCOEESMM186", "3186", "CAIXA RURAL ALBALAT DELS SORELLS, COOPERATIVA DE CREDIT VALENCIANA", "CR ALBALAT SORELLS"},
        {"BCOEESMM187", "3187", "CAJA RURAL DEL SUR, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL DEL SUR"},
        {"BCOEESMM190", "3190", "CAJA RURAL DE ALBACETE, CIUDAD REAL Y CUENCA, SOCIEDAD COOPERATIVA DE CREDITO", "GLOBALCAJA"},
        {"BCOEESMM191", "3191", "CAJA RURAL DE ARAGON, SOCIEDAD COOPERATIVA DE CREDITO", "CAJA RURAL ARAGON"},
};

// Separates the fields of a DonaLlistaBancs entry. A control character is used because the names
// themselves contain commas, full stops, hyphens and blanks, so those could not be split on.
const QChar kSep(1);

// Makes a QString of its own from a table literal, decoding two-byte letters such as Ñ into one
// character.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Accepts ASCII letters alone. QChar::isLetter would also take Ñ or Greek letters, which cannot
// begin a country code.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Accepts 0 to 9 alone. QChar::isDigit also takes the digits of other scripts, and for those the
// subtraction of '0' in ibanRemainder and ModulText would give a wrong value.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A question of these checks, answered Yes or No; neither button is the default.
bool askYes(const QString& text)
{
    QuestionRequest request;
    request.text = text;
    request.caption = DonaTextIdioma(100);
    request.type = MessageType::Warning;
    request.defaultButton = mrNone;
    // Any result other than mrYes counts as No. For the callers a No means that the value stays as
    // it is and the field may be left.
    return PreguntaSiNo(request) == mrYes;
}

// Shows a message that needs no decision, under the same caption (text 100) as the questions of
// askYes.
void inform(int textId)
{
    MostraInformacio(DonaTextIdioma(textId), DonaTextIdioma(100));
}

// The length of an IBAN by its country code (ISO 13616 registry); 0 for a country without IBANs.
int ibanLength(const QString& country)
{
    static const struct {
        // Two letters and the closing null, which QLatin1String needs to find the end of the code.
        char code[3];
        int length;
    } kLengths[] = {
        {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16},
        {"BG", 22}, {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22},
        {"CY", 28}, {"CZ", 24}, {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20},
        {"EG", 29}, {"ES", 24}, {"FI", 18}, {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22},
        {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27}, {"GT", 28}, {"HR", 21}, {"HU", 28},
        {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27}, {"JO", 30}, {"KW", 30},
        {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20}, {"LV", 21},
        {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20}, {"MR", 27},
        {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24},
        {"PL", 28}, {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33},
        {"SA", 24}, {"SC", 31}, {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27},
        {"SO", 23}, {"ST", 25}, {"SV", 28}, {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29},
        {"VA", 22}, {"VG", 24}, {"XK", 20}, {"YE", 30},
    };
    for (const auto& entry : kLengths) {
        if (country == QLatin1String(entry.code))
            return entry.length;
    }
    // No listed length is 0, so validaIBANEstranger can take this value as "unknown country" and
    // choose its message by it.
    return 0;
}

// The ISO 7064 MOD 97-10 remainder of an upper-case IBAN read from its fifth character round
// to its fourth, letters counting 10 to 35; -1 when a character is neither digit nor letter.
int ibanRemainder(const QString& iban)
{
    // Moves the country code and check digits to the end, where the check expects them. "AT92"
    // followed by the account is read as the account followed by "AT92".
    const QString rearranged = iban.mid(4) + iban.left(4);
    // The remainder is carried from character to character, so a number of over 30 digits fits in
    // an int. It is at most 96 before a step, and the largest step gives 96 * 100 + 35 = 9635.
    int remainder = 0;
    for (QChar c : rearranged) {
        if (isDigit(c)) {
            remainder = (remainder * 10 + (c.unicode() - '0')) % 97;
        } else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            // A letter stands for two decimal digits, hence the factor 100 where a digit has 10. A
            // counts as 10, E as 14, S as 28 and T as 29.
            remainder = (remainder * 100 + (c.unicode() - 'A' + 10)) % 97;
        } else {
            // A lower-case letter ends here too, so the text has to be in upper case beforehand.
            // The value cannot be mistaken for a remainder, which runs from 0 to 96.
            return -1;
        }
    }
    return remainder;
}

// A correction question: its opening text, an optional value and the common ending.
QString correctionQuestion(int textId, const QString& value = QString())
{
    // With an empty value the blank before it is left out as well. That form serves the questions
    // that have no corrected value to offer.
    QString text = DonaTextIdioma(textId);
    if (!value.isEmpty())
        text += QLatin1Char(' ') + value;
    return text + QLatin1Char('\n') + DonaTextIdioma(6016);
}

}  // namespace

bool EsCompteValid(const QString& account)
{
    // Tested first because the fixed positions below hold only for 20 characters: bank 0-3, branch
    // 4-7, control digits 8-9, number 10-19.
    if (account.size() != 20)
        return false;
    for (QChar c : account) {
        if (!isDigit(c))
            return false;
    }
    // The first control digit covers bank and branch, the second the ten-digit number. The two
    // zeros in front bring the eight digits of bank and branch up to ten, so both calls work on
    // the same length.
    return account.mid(8, 1) == DigitControlModul11(QStringLiteral("00") + account.left(8)) &&
           account.mid(9, 1) == DigitControlModul11(account.right(10));
}

// Tests characters and not length: an empty text passes, and a short one may too. ValidaCompteCCC
// therefore tests for 20 characters beside it.
bool CompteNomesDigits(const QString& account)
{
    for (qsizetype i = 0; i < account.size(); ++i) {
        const QChar c = account.at(i);
        if (isDigit(c))
            continue;
        // The index counts from 0, so 8 and 9 are the two control digits. An asterisk anywhere
        // else makes the text unusable, because the control digits are worked out from those other
        // places.
        if (c == QLatin1Char('*') && (i == 8 || i == 9))
            continue;
        return false;
    }
    return true;
}

// Puts the last character first, so that ModulText can walk a number from its units upwards with a
// rising index.
QString InverteixText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        result += text.at(i);
    return result;
}

// Adds up each digit times its power of ten, with both the power and the sum reduced by the
// modulus on the way. For "123" and 97: 3 * 1 = 3, then 2 * 10 makes 23, then 100 leaves 3 and 1 *
// 3 makes 26, which is 123 - 97.
int ModulText(const QString& digits, int modulus)
{
    // Avoids a division by zero and gives 0 for a negative modulus too. It comes before the digits
    // are looked at, so in this case no text raises ConversionError.
    if (modulus <= 0)
        return 0;
    // An empty text skips the loop and gives 0.
    const QString reversed = InverteixText(digits);
    // 64 bits are needed for a large modulus: the weight stays below the modulus, but multiplied
    // by ten it could pass the range of an int.
    qint64 total = 0;
    qint64 weight = 1;
    for (qsizetype i = 0; i < reversed.size(); ++i) {
        const QChar c = reversed.at(i);
        if (!isDigit(c))
            throw ConversionError(QStringLiteral("ModulText: \"%1\" is not a number").arg(digits));
        // The units keep the weight 1; from the second digit on it is the next power of ten,
        // reduced. With 97 the weights run 1, 10, 3, 30, 9.
        if (i > 0)
            weight = (weight * 10) % modulus;
        total = (total + (c.unicode() - '0') * weight) % modulus;
    }
    return int(total % modulus);
}

// Takes the check digits from the remainder by 97 of the account followed by "142800", worked out
// in three pieces. The remainder of one piece is written in front of the next, which leaves the
// final remainder the same as for the whole number.
QString CalculaIBANES(const QString& account)
{
    const QString a = TreuEspais(account);
    // Also assures ModulText of plain digits below, so it has no reason to raise ConversionError.
    if (!EsCompteValid(a))
        return QString();
    const QString bank = a.left(4);
    const QString branch = a.mid(4, 4);
    const QString control = a.mid(8, 2);
    const QString number = a.mid(10, 10);
    // For example, bank and branch 21000418 leave 15.
    const int r1 = ModulText(bank + branch, 97);
    // The earlier remainder goes in front as text without padding, since it stands for the digits
    // already used up. With 15, control digits 45 and a number beginning with 02, the text is
    // "154502" and leaves 78.
    const int r2 = ModulText(QString::number(r1) + control + number.left(2), 97);
    // "142800" is E as 14, S as 28 and two zeros in place of the check digits still to be found.
    // With 78 and the last digits 00051332 the remainder is 7.
    const int r3 = ModulText(QString::number(r2) + number.mid(2, 8) + QStringLiteral("142800"), 97);
    // The remainder runs from 0 to 96, so the result lies between 98 and 2 and needs the zero in
    // front when it has one digit. A remainder of 7 gives "91", one of 96 gives "02".
    const QString check = QString::number(98 - r3).rightJustified(2, QLatin1Char('0'));
    return QStringLiteral("ES") + check + bank + branch + control + number;
}

QString DonaCompteDeIBAN(const QString& text)
{
    // Looks at the length and the country letters alone, in either case. The check digits and the
    // account are not verified, so a caller that needs a right account still has to use
    // EsCompteValid.
    if (text.size() == 24 && text.left(2).toUpper() == QLatin1String("ES"))
        return text.mid(4);
    return text;
}

QString DonaEntitatDeIBAN(const QString& text)
{
    const QString account = DonaCompteDeIBAN(text);
    // The 20 characters are not verified either; a bank code that reads as the number 0 counts as
    // no bank.
    if (account.size() == 20 && TextAEnter(account.left(4)) != 0)
        return account.left(4);
    return QString();
}

// Entries come in the order of the table, and a BIC shared by two codes gives two entries.
tZ72ArrayOfString DonaLlistaBancs()
{
    tZ72ArrayOfString list;
    list.reserve(qsizetype(std::size(kBanks)));
    for (const BankRow& row : kBanks) {
        // The order of the fields differs from that of BankRow: the full name comes before the
        // code. Whoever splits an entry depends on this order.
        list.append(utf8(row.bic) + kSep + utf8(row.name) + kSep + utf8(row.code) + kSep +
                    utf8(row.shortName));
    }
    return list;
}

QString DonaBICDeBanc(const QString& bankCode)
{
    const int code = TextAEnter(bankCode);
    // Zero is taken as "no code", so such an input ends here and is not compared with the rows.
    if (code == 0)
        return QString();
    for (const BankRow& row : kBanks) {
        // Both sides are read as numbers, so "49" finds the row with "0049".
        if (TextAEnter(utf8(row.code)) == code)
            return utf8(row.bic);
    }
    return QString();
}

bool ExisteixBIC(const QString& bic)
{
    // The comparison is with the full eleven characters: "BSCHESMM" is not found although the
    // table has "BSCHESMMXXX".
    const QString sought = bic.toUpper();
    for (const BankRow& row : kBanks) {
        if (sought == QLatin1String(row.bic))
            return true;
    }
    return false;
}

// For a BIC that stands in two rows the earlier one decides: BNPAESMMXXX gives the name under code
// 0058, not the one under 0149.
QString DonaNomBancDeBIC(const QString& bic, bool shortName)
{
    const QString sought = bic.toUpper();
    for (const BankRow& row : kBanks) {
        if (sought == QLatin1String(row.bic))
            return utf8(shortName ? row.shortName : row.name);
    }
    return QString();
}

// Works out both control digits and compares them with the typed ones. It writes to the account in
// one case, an accepted correction; after any other outcome the caller's text is just as it was,
// including whatever TreuEspais would take out.
bool ValidaCompteCCC(QString& account, bool tellWhenRight)
{
    const QString a = TreuEspais(account);
    // An empty field is allowed and raises no question.
    if (a.isEmpty())
        return true;
    // Only a 20-character account has control digits to offer: a longer text (an IBAN typed
    // here, an account with blanks) would lose characters in the correction.
    if (a.size() != 20 || !CompteNomesDigits(a))
        return !askYes(correctionQuestion(6018));

    // Asterisks can stand at places 8 and 9 alone by now, and neither call includes those places,
    // so both get plain digits. This is what lets "**" be filled in.
    const QString first = DigitControlModul11(QStringLiteral("00") + a.left(8));
    const QString second = DigitControlModul11(a.right(10));
    // An asterisk does not equal a computed digit, so an account with "**" falls through to the
    // question with the two digits on offer.
    if (a.mid(8, 1) == first && a.mid(9, 1) == second) {
        if (tellWhenRight)
            inform(6013);
        return true;
    }
    // A refusal keeps the account with its wrong digits and still returns true, so a true result
    // does not prove the account right. ValidaCompteOIBAN tests it again for this reason.
    if (!askYes(correctionQuestion(6014, first + second)))
        return true;
    account = a.left(8) + first + second + a.right(10);
    return false;
}

namespace {

// The IBAN without the blanks it is printed with (groups of four): they are no part of it.
QString senseBlancs(const QString& iban)
{
    QString compact;
    compact.reserve(iban.size());
    for (QChar c : iban) {
        if (!c.isSpace())
            compact += c;
    }
    return compact;
}

// A foreign IBAN: its country's length and its check digits, both on the number without
// blanks. A right one is kept without its blanks (and in the case typed); any other is left
// as typed unless the user accepts corrected check digits.
bool validaIBANEstranger(QString& iban, bool ask, bool tellWhenRight, bool lengthRequired)
{
    const QString compact = senseBlancs(iban);
    // Upper case is needed for the country lookup and for ibanRemainder. The compact text is kept
    // beside it because a right IBAN goes back in the case typed.
    const QString upper = compact.toUpper();
    const int length = ibanLength(upper.left(2));
    // From here on the text has exactly its country's length, at least 15 characters, so the fixed
    // positions used further down exist.
    if (upper.size() != length) {
        // A wrong length is let through unchecked when the caller does not require it, and the
        // text keeps its blanks. An unknown country is refused whatever |lengthRequired| says.
        if (length != 0 && !lengthRequired)
            return true;
        if (ask)
            MostraInformacio(length == 0 ? DonaTextIdioma(6032)
                                         : DonaTextIdioma(6035).arg(length),
                             DonaTextIdioma(100));
        // Returned with or without |ask|, which decides only whether the reason is shown. No
        // correction is offered, since nothing tells which characters are lacking or too many.
        return false;
    }
    const int remainder = ibanRemainder(upper);
    // An IBAN with right check digits leaves the remainder 1.
    if (remainder == 1) {
        iban = compact;
        if (tellWhenRight)
            inform(6029);
        return true;
    }
    if (!ask)
        return false;
    // A strange character, or a letter where the check digits belong, leaves nothing reliable to
    // compute from, so the question offers no value. Yes keeps the user in the field, No lets the
    // text pass as typed.
    if (remainder < 0 || !isDigit(upper.at(2)) || !isDigit(upper.at(3)))
        return !askYes(correctionQuestion(6032));
    // Puts "00" in place of the typed check digits and takes the remainder from 98. For AT92 2985
    // 4429 6044 0619 the remainder with "00" is 6, and 98 - 6 gives back 92. It cannot be -1 here,
    // as the test above has turned away unreadable characters.
    const int expected = 98 - ibanRemainder(upper.left(2) + QStringLiteral("00") + upper.mid(4));
    const QString start = upper.left(2) + QString::number(expected).rightJustified(2, QLatin1Char('0'));
    if (!askYes(correctionQuestion(6030, start)))
        return true;
    // The corrected IBAN is built from the upper-case text without blanks, so accepting it changes
    // more than the two check digits when the typed one had blanks or small letters.
    iban = start + upper.mid(4);
    return false;
}

}  // namespace

// Sends a foreign number to validaIBANEstranger and checks everything else as a Spanish one,
// including texts that are too short or do not begin with letters.
bool ValidaIBAN(QString& iban, bool ask, bool tellWhenRight, bool lengthRequired)
{
    if (TreuEspais(iban).isEmpty())
        return true;
    if (iban.size() >= 2 && iban.left(2).toUpper() == QLatin1String("ES")) {
        // Changes the caller's text at once, whatever the outcome and even with |ask| unset. The
        // comparison with the expected IBAN below is case-sensitive and would fail for "es".
        iban = iban.toUpper();
    } else if (const QString compact = senseBlancs(iban);
               iban.size() >= 15 && compact.size() >= 2 && isAsciiLetter(compact.at(0)) &&
               isAsciiLetter(compact.at(1)) && compact.left(2).toUpper() != QLatin1String("ES")) {
        // A foreign one, also in its printed form (groups of four with blanks).
        return validaIBANEstranger(iban, ask, tellWhenRight, lengthRequired);
    }

    // The length is that of the text with any blanks inside it, as these are taken out for foreign
    // numbers alone. A Spanish IBAN in groups of four therefore does not have 24 characters.
    if (iban.size() != 24) {
        if (!lengthRequired)
            return true;
        if (ask)
            inform(6031);
        return false;
    }

    // The first four characters are left out here and judged later, by the comparison with the
    // expected IBAN.
    const QString account = iban.mid(4);
    if (!EsCompteValid(account)) {
        if (!ask)
            return false;
        // The account itself is wrong, and no check digits can be derived from it, so the question
        // has no corrected value. Yes returns false and keeps the field.
        return !askYes(correctionQuestion(6032));
    }

    // The account has just passed the test that CalculaIBANES makes first, so there is an IBAN to
    // compare with.
    const QString expected = CalculaIBANES(account);
    // Compares the whole text, so a wrong country code and wrong check digits are both caught
    // here.
    if (iban == expected) {
        if (tellWhenRight)
            inform(6029);
        return true;
    }
    if (!ask)
        return false;
    // Offers just the first four characters, "ES" and the check digits, because the account behind
    // them is already known to be right. A refusal returns true with the IBAN unchanged.
    if (!askYes(correctionQuestion(6030, expected.left(4))))
        return true;
    iban = expected.left(4) + account;
    return false;
}

// Chooses the check by the form of the text and always lets it ask, without messages for right
// values. |text| can come back changed even when the result is true, as when an account turns into
// its IBAN.
bool ValidaCompteOIBAN(QString& text, bool& spanish, bool lengthRequired)
{
    const QString t = TreuEspais(text);
    // Set before any test, so an empty or unrecognised text also counts as Spanish.
    spanish = true;

    // Length alone would not do, since the IBANs of some countries, such as AT or EE, also have 20
    // characters. The number read from the first four places is what marks an account.
    if (t.size() == 20 && TextAEnter(t.left(4)) != 0) {
        QString account = t;
        const bool result = ValidaCompteCCC(account, false);
        // The second test is needed because a true result may also mean that the user refused the
        // correction. After an accepted correction the result is false and the text holds the
        // corrected account; it becomes an IBAN when it is checked again.
        text = result && EsCompteValid(account) ? CalculaIBANES(account) : account;
        return result;
    }

    // "ES" in any case: a Spanish IBAN typed in lower case is still Spanish and checked.
    if (t.size() >= 15 && isAsciiLetter(t.at(0)) && isAsciiLetter(t.at(1)) &&
        t.left(2).toUpper() != QLatin1String("ES")) {
        spanish = false;
        // Left exactly as given unless it is right and printed with blanks (it leaves without
        // them) or the user accepts corrected check digits.
        QString iban = t;
        const bool result = validaIBANEstranger(iban, true, false, lengthRequired);
        // Written back only when the check has changed it, so that otherwise the caller's text
        // keeps even what TreuEspais took out of the copy.
        if (iban != t)
            text = iban;
        return result;
    }

    QString iban = t;
    const bool result = ValidaIBAN(iban, true, false, lengthRequired);
    // Written back whatever the result, unlike in the foreign case: a Spanish IBAN returns in
    // upper case and as TreuEspais left it.
    text = iban;
    return result;
}

// Compares the typed BIC with the one the table gives for the bank code. An empty BIC and a bank
// that is not in the table both pass without a message.
bool ComprovaBICCompte(const QString& bankCode, QString& bic, bool tellWhenRight)
{
    const QString typed = TreuEspais(bic).toUpper();
    if (typed.isEmpty())
        return true;
    const QString expected = DonaBICDeBanc(bankCode);
    // A bank outside the table gives nothing to compare with: a "correction" would keep only
    // the typed branch suffix.
    if (expected.isEmpty())
        return true;
    // The first eight characters name the bank and its place, the last three the branch. For code
    // 0049, "BSCHESMM", "BSCHESMMXXX" and "bschesmm001" all agree, and the text stays as typed.
    if (expected.left(8) == typed.left(8)) {
        if (tellWhenRight)
            inform(6033);
        return true;
    }
    // Refusing keeps the typed BIC and returns true, so the user can hold on to one that does not
    // match the table.
    if (!askYes(DonaTextIdioma(6034)))
        return true;
    // Keeps the typed branch and replaces the rest. For code 0049, "BBVAESMM001" becomes
    // "BSCHESMM001"; a BIC typed with eight characters stays at eight, as there is no branch to
    // add.
    bic = expected.left(8) + typed.mid(8, 3);
    return false;
}
