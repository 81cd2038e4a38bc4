/*
 * Supplies the program's pick lists and small lookups from three sources: spreadsheets in the
 * install folder, tables compiled in here, and the entry names of a template archive. The
 * spreadsheet lists pass through VisitRows, which opens the file, hands over its rows and turns a
 * failure into a shorter or empty list. Nothing read from disk is cached, so each call reads its
 * file again, while the country table is converted once and shared. List entries are mostly texts
 * whose fields are joined by kSep, which callers split again. The last helpers read company
 * settings or pick a sign or digits out of a text.
 */
#include "Z72.Util.ReferenceData.h"

#include "Z72.Util.CompanySettings.h"
#include "Z72.Util.Exception.h"
#include "Z72.Util.Paths.h"
#include "Z72.Util.Spreadsheet.h"
#include "Z72.Util.Text.h"

#include <array>

namespace {

// The character U+0001 between the fields of an entry, written #1 in the comments here. It is not
// a character people type, so descriptions may hold commas, dashes or spaces without being split.
// Code that takes an entry apart must use the same separator, as DonaDescripcioADH does with
// DonaCampN.
const QString kSep = QString(QChar(1));

// Spreadsheet and archive names are relative to the installation folder.
QString InstallFile(const QString& fileName)
{
    // LocalPath replaces this fixed folder with the current install root, so "Z72PROV.xls" becomes
    // InstallRoot()/Z72PROV.xls. The root is asked for at each call, so a later SetInstallRoot
    // takes effect from the next list loaded.
    return LocalPath(QStringLiteral("C:\\TOVRANE\\") + fileName);
}

// One row of the country table: code, name, ISO alpha-2, EU VAT prefix, ISO numeric.
struct CountryRow {
    // Pointers to UTF-8 literals, which live as long as the program. The position in the array is
    // the column number, so the order must stay in step with CountryColumn.
    const char* columns[5];
};

// The 256 countries in their fixed order; codes padded to 3, names to 20 characters.
// clang-format off
const std::array<CountryRow, 256> kCountries = {{
        {"   ", "BANCO CENTR. EUROPEO", "XB", "", "0"},  // 1
        {"   ", "INSTITUC. U. EUROPEA", "XU", "", "0"},  // 2
        {"   ", "LUXEMBURGO (RENTAS) ", "XG", "", "0"},  // 3
        {"   ", "ORG.INST. NO UN.EUR.", "XN", "", "0"},  // 4
        {"   ", "APATRIDA            ", "  ", "", "952"},  // 5
        {"   ", "FRANCIA METROPOLIT. ", "  ", "", "249"},  // 6
        {"   ", "GUAYANA FRANCESA    ", "  ", "", "254"},  // 7
        {"   ", "MARTINICA           ", "  ", "", "474"},  // 8
        {"   ", "PUERTO RICO         ", "  ", "", "630"},  // 9
        {"   ", "REUNION             ", "  ", "", "638"},  // 10
        {"   ", "SAHARA OCCIDENTAL   ", "  ", "", "732"},  // 11
        {"   ", "SVALVARD Y JUAN MAY.", "  ", "", "744"},  // 12
        {"A  ", "AUSTRIA             ", "AT", "AT", "40"},  // 13
        {"ADN", "ADEM                ", "  ", "", "0"},  // 14
        {"AFG", "AFGANISTAN          ", "AF", "", "4"},  // 15
        {"AG ", "ANTIGUA Y BARBUDA   ", "AG", "", "28"},  // 16
        {"AI ", "ANGUILA             ", "AI", "", "660"},  // 17
        {"AL ", "ALBANIA             ", "AL", "", "8"},  // 18
        {"AND", "ANDORRA             ", "AD", "", "20"},  // 19
        {"ANG", "ANGOLA              ", "AO", "", "24"},  // 20
        {"AQ ", "ANTARTIDA           ", "AQ", "", "10"},  // 21
        {"ARM", "ARMENIA             ", "AM", "", "51"},  // 22
        {"AS ", "SAMOA AMERICANA     ", "AS", "", "16"},  // 23
        {"AUS", "AUSTRALIA           ", "AU", "", "36"},  // 24
        {"AW ", "ARUBA               ", "AW", "", "533"},  // 25
        {"AZ ", "AZERBAIYAN          ", "AZ", "", "31"},  // 26
        {"B  ", "BELGICA             ", "BE", "BE", "56"},  // 27
        {"BD ", "BANGLADESH          ", "BD", "", "50"},  // 28
        {"BDS", "BARBADOS            ", "BB", "", "52"},  // 29
        {"BES", "BONAIRE, S.EUSTAQUIO", "BQ", "", "535"},  // 30
        {"BF ", "BURKINA FASSO       ", "BF", "", "854"},  // 31
        {"BG ", "BULGARIA            ", "BG", "BG", "100"},  // 32
        {"BH ", "BELIZE              ", "BZ", "", "84"},  // 33
        {"BHT", "BHUTAN              ", "BT", "", "64"},  // 34
        {"BIH", "BOSNIA-HERZEGOVINA  ", "BA", "", "70"},  // 35
        {"BM ", "BERMUDAS            ", "BM", "", "60"},  // 36
        {"BOL", "BOLIVIA             ", "BO", "", "68"},  // 37
        {"BR ", "BRASIL              ", "BR", "", "76"},  // 38
        {"BRN", "BAHREIN             ", "BH", "", "48"},  // 39
        {"BRU", "BRUNEI              ", "BN", "", "96"},  // 40
        {"BS ", "BAHAMAS             ", "BS", "", "44"},  // 41
        {"BU ", "BURUNDI             ", "BI", "", "108"},  // 42
        {"BV ", "BOUVET, ISLA        ", "BV", "", "74"},  // 43
        {"BY ", "BIELORRUSIA         ", "BY", "", "112"},  // 44
        {"C  ", "CUBA                ", "CU", "", "192"},  // 45
        {"CAM", "CAMERUN             ", "CM", "", "120"},  // 46
        {"CC ", "COCOS, ISLA DE      ", "CC", "", "166"},  // 47
        {"CD ", "CONGO, REP. DEMOC.  ", "CD", "", "80"},  // 48
        {"CDN", "CANADA              ", "CA", "", "124"},  // 49
        {"CH ", "SUIZA               ", "CH", "", "756"},  // 50
        {"CI ", "COSTA DE MARFIL     ", "CI", "", "384"},  // 51
        {"CK ", "COOK, ISLAS         ", "CK", "", "184"},  // 52
        {"CO ", "COLOMBIA            ", "CO", "", "170"},  // 53
        {"COM", "COMORES             ", "KM", "", "174"},  // 54
        {"CP ", "CHIPRE              ", "CY", "CY", "196"},  // 55
        {"CR ", "COSTA RICA          ", "CR", "", "188"},  // 56
        {"CUW", "CURAÇAO             ", "CW", "", "531"},  // 57
        {"CV ", "CABO VERDE          ", "CV", "", "132"},  // 58
        {"CX ", "NAVIDAD, ISLA       ", "CX", "", "162"},  // 59
        {"CY ", "SRI LANKA           ", "LK", "", "144"},  // 60
        {"CZ ", "CHECA, REPUBLICA    ", "CZ", "CZ", "203"},  // 61
        {"D  ", "ALEMANIA            ", "DE", "DE", "276"},  // 62
        {"DJI", "DJIBUTI             ", "DJ", "", "262"},  // 63
        {"DK ", "DINAMARCA           ", "DK", "DK", "208"},  // 64
        {"DOM", "DOMINICANA, REPUBL. ", "DO", "", "214"},  // 65
        {"DVR", "COREA DEL NORTE     ", "KP", "", "408"},  // 66
        {"DY ", "BENIN               ", "BJ", "", "204"},  // 67
        {"DZ ", "ARGELIA             ", "DZ", "", "12"},  // 68
        {"E  ", "ESPAÑA              ", "ES", "ES", "724"},  // 69
        {"EAK", "KENYA               ", "KE", "", "404"},  // 70
        {"EAT", "TANZANIA            ", "TZ", "", "834"},  // 71
        {"EAU", "UGANDA              ", "UG", "", "800"},  // 72
        {"EC ", "ECUADOR             ", "EC", "", "218"},  // 73
        {"ER ", "ERITREA             ", "ER", "", "232"},  // 74
        {"ES ", "SALVADOR, EL        ", "SV", "", "222"},  // 75
        {"EST", "ESTONIA             ", "EE", "EE", "233"},  // 76
        {"ET ", "EGIPTO              ", "EG", "", "818"},  // 77
        {"ETH", "ETIOPIA             ", "ET", "", "231"},  // 78
        {"F  ", "FRANCIA             ", "FR", "FR", "250"},  // 79
        {"FIN", "FINLANDIA           ", "FI", "FI", "246"},  // 80
        {"FJI", "FIDJI               ", "FJ", "", "242"},  // 81
        {"FK ", "MALVINAS, ISLAS     ", "FK", "", "238"},  // 82
        {"FL ", "LIECHTENSTEIN       ", "LI", "", "438"},  // 83
        {"FR ", "FEROE, ISLAS        ", "FO", "", "234"},  // 84
        {"FSM", "MICRONESIA          ", "FM", "", "583"},  // 85
        {"G  ", "GABON               ", "GA", "", "266"},  // 86
        {"GB ", "REINO UNIDO         ", "GB", "GB", "826"},  // 87
        {"GBA", "ALDERNEY            ", "  ", "", "0"},  // 88
        {"GBG", "GUERNESEY           ", "GG", "", "0"},  // 89
        {"GBJ", "JERSEY              ", "JE", "", "0"},  // 90
        {"GBM", "ISLA DE MAN         ", "IM", "", "0"},  // 91
        {"GBZ", "GIBRALTAR           ", "GI", "", "292"},  // 92
        {"GCA", "GUATEMALA           ", "GT", "", "320"},  // 93
        {"GE ", "GEORGIA             ", "GE", "", "268"},  // 94
        {"GH ", "GHANA               ", "GH", "", "288"},  // 95
        {"GL ", "GROENLANDIA         ", "GL", "", "304"},  // 96
        {"GNB", "GUINEA-BISSAU       ", "GW", "", "624"},  // 97
        {"GQ ", "GUINEA ECUATORIAL   ", "GQ", "", "226"},  // 98
        {"GR ", "GRECIA              ", "GR", "EL", "300"},  // 99
        {"GS ", "G. SUR Y I. SANDWICH", "GS", "", "239"},  // 100
        {"GU ", "GUAM                ", "GU", "", "316"},  // 101
        {"GUY", "GUYANA              ", "GY", "", "328"},  // 102
        {"H  ", "HUNGRIA             ", "HU", "HU", "348"},  // 103
        {"HK ", "HONG-KONG           ", "HK", "", "344"},  // 104
        {"HM ", "HEARD&McDONALD, I.  ", "HM", "", "334"},  // 105
        {"HN ", "HONDURAS            ", "HN", "", "340"},  // 106
        {"HR ", "CROACIA             ", "HR", "HR", "191"},  // 107
        {"I  ", "ITALIA              ", "IT", "IT", "380"},  // 108
        {"IL ", "ISRAEL              ", "IL", "", "376"},  // 109
        {"IND", "INDIA               ", "IN", "", "356"},  // 110
        {"IO ", "O.INDICO, TERR.BRIT.", "IO", "", "86"},  // 111
        {"IR ", "IRAN                ", "IR", "", "364"},  // 112
        {"IRL", "IRLANDA             ", "IE", "IE", "372"},  // 113
        {"IRQ", "IRAQ                ", "IQ", "", "368"},  // 114
        {"ISL", "ISLANDIA            ", "IS", "", "352"},  // 115
        {"J  ", "JAPON               ", "JP", "", "392"},  // 116
        {"JA ", "JAMAICA             ", "JM", "", "388"},  // 117
        {"JOR", "JORDANIA            ", "JO", "", "400"},  // 118
        {"K  ", "CAMBOYA             ", "KH", "", "116"},  // 119
        {"KIR", "KIRIBATI            ", "KI", "", "296"},  // 120
        {"KN ", "SAINT KITTS Y NEVIS ", "KN", "", "659"},  // 121
        {"KS ", "KYRGYZSTAN          ", "KG", "", "417"},  // 122
        {"KSA", "ARABIA SAUDITA      ", "SA", "", "682"},  // 123
        {"KWT", "KUWAIT              ", "KW", "", "414"},  // 124
        {"KY ", "CAIMAN, ISLAS       ", "KY", "", "136"},  // 125
        {"KZ ", "KAZAJSTAN           ", "KZ", "", "398"},  // 126
        {"L  ", "LUXEMBURGO          ", "LU", "LU", "442"},  // 127
        {"LAO", "LAOS (REPUB. DEMOC.)", "LA", "", "418"},  // 128
        {"LB ", "LIBERIA             ", "LR", "", "430"},  // 129
        {"LS ", "LESOTHO             ", "LS", "", "426"},  // 130
        {"LT ", "LITUANIA            ", "LT", "LT", "440"},  // 131
        {"LV ", "LETONIA             ", "LV", "LV", "428"},  // 132
        {"LY ", "LIBIA               ", "LY", "", "434"},  // 133
        {"M  ", "MALTA               ", "MT", "MT", "470"},  // 134
        {"MA ", "MARRUECOS           ", "MA", "", "504"},  // 135
        {"MAL", "MALASIA (FEDERACION)", "MY", "", "458"},  // 136
        {"MC ", "MONACO              ", "MC", "", "492"},  // 137
        {"MD ", "MOLDAVIA            ", "MD", "", "498"},  // 138
        {"MEX", "MEXICO              ", "MX", "", "484"},  // 139
        {"MH ", "MARSHALL, ISLAS     ", "MH", "", "584"},  // 140
        {"MK ", "MACEDONIA (REP)     ", "MK", "", "956"},  // 141
        {"MNE", "MONTENEGRO          ", "ME", "", "499"},  // 142
        {"MNG", "MONGOLIA            ", "MN", "", "496"},  // 143
        {"MO ", "MACAO               ", "MO", "", "443"},  // 144
        {"MOC", "MOZAMBIQUE          ", "MZ", "", "508"},  // 145
        {"MP ", "MARIANAS DEL N., I. ", "MP", "", "580"},  // 146
        {"MS ", "MAURICIO            ", "MU", "", "480"},  // 147
        {"MST", "MONTSERRAT, ISLA    ", "MS", "", "500"},  // 148
        {"MV ", "MALDIVAS            ", "MV", "", "462"},  // 149
        {"MW ", "MALAWI              ", "MW", "", "454"},  // 150
        {"MYA", "MYANMAR             ", "MM", "", "104"},  // 151
        {"N  ", "NORUEGA             ", "NO", "", "578"},  // 152
        {"NA ", "ANTILLAS NERLANDESAS", "AN", "", "532"},  // 153
        {"NAM", "NAMIBIA             ", "NA", "", "516"},  // 154
        {"NAU", "NAURU               ", "NR", "", "520"},  // 155
        {"NC ", "NUEVA CALEDONIA     ", "NC", "", "540"},  // 156
        {"NEP", "NEPAL               ", "NP", "", "524"},  // 157
        {"NF ", "NORFOLK, ISLA       ", "NF", "", "574"},  // 158
        {"NIC", "NICARAGUA           ", "NI", "", "558"},  // 159
        {"NL ", "PAISES BAJOS        ", "NL", "NL", "528"},  // 160
        {"NU ", "NIUE, ISLA          ", "NU", "", "570"},  // 161
        {"NZ ", "NUEVA ZELANDA       ", "NZ", "", "554"},  // 162
        {"OM ", "OMAN                ", "OM", "", "512"},  // 163
        {"P  ", "PORTUGAL            ", "PT", "PT", "620"},  // 164
        {"PA ", "PANAMA              ", "PA", "", "591"},  // 165
        {"PAL", "PALAU               ", "PW", "", "585"},  // 166
        {"PE ", "PERU                ", "PE", "", "604"},  // 167
        {"PF ", "POLINESIA FRANCESA  ", "PF", "", "258"},  // 168
        {"PK ", "PAKISTAN            ", "PK", "", "586"},  // 169
        {"PL ", "POLONIA             ", "PL", "PL", "616"},  // 170
        {"PM ", "S.PEDRO Y MIQUELON  ", "PM", "", "666"},  // 171
        {"PN ", "PITCAIRN            ", "PN", "", "612"},  // 172
        {"PNG", "PAPUA NUEVA GUINEA  ", "PG", "", "598"},  // 173
        {"PR ", "PUERTO RICO         ", "PR", "", "0"},  // 174
        {"PS ", "TERR.PALESTINO OCUP.", "PS", "", "0"},  // 175
        {"PY ", "PARAGUAY            ", "PY", "", "600"},  // 176
        {"Q  ", "QUATAR              ", "QA", "", "634"},  // 177
        {"QU ", "OTROS PAISES        ", "QU", "", "953"},  // 178
        {"RA ", "ARGENTINA           ", "AR", "", "32"},  // 179
        {"RB ", "BOTSWANA            ", "BW", "", "72"},  // 180
        {"RC ", "TAIWAN              ", "TW", "", "158"},  // 181
        {"RCA", "CENTRO AFRICANA, REP", "CF", "", "140"},  // 182
        {"RCB", "CONGO               ", "CG", "", "178"},  // 183
        {"RCH", "CHILE               ", "CL", "", "152"},  // 184
        {"RG ", "GUINEA              ", "GN", "", "324"},  // 185
        {"RH ", "HAITI               ", "HT", "", "332"},  // 186
        {"RI ", "INDONESIA           ", "ID", "", "360"},  // 187
        {"RIM", "MAURITANIA          ", "MR", "", "478"},  // 188
        {"RL ", "LIBANO              ", "LB", "", "422"},  // 189
        {"RM ", "MADAGASCAR          ", "MG", "", "450"},  // 190
        {"RMM", "MALI                ", "ML", "", "466"},  // 191
        {"RN ", "NIGER               ", "NE", "", "562"},  // 192
        {"RO ", "RUMANIA             ", "RO", "RO", "642"},  // 193
        {"ROK", "COREA DEL SUR       ", "KR", "", "410"},  // 194
        {"ROU", "URUGUAY             ", "UY", "", "858"},  // 195
        {"RP ", "FILIPINAS           ", "PH", "", "608"},  // 196
        {"RSM", "SAN MARINO          ", "SM", "", "674"},  // 197
        {"RUS", "RUSIA (FEDERACION)  ", "RU", "", "643"},  // 198
        {"RWA", "RUANDA              ", "RW", "", "646"},  // 199
        {"S  ", "SUECIA              ", "SE", "SE", "752"},  // 200
        {"SD ", "SWAZILANDIA         ", "SZ", "", "748"},  // 201
        {"SGP", "SINGAPUR            ", "SG", "", "702"},  // 202
        {"SH ", "SANTA HELENA        ", "SH", "", "654"},  // 203
        {"SK ", "ESLOVAQUIA          ", "SK", "SK", "703"},  // 204
        {"SLO", "ESLOVENIA           ", "SI", "SI", "705"},  // 205
        {"SME", "SURINAM             ", "SR", "", "740"},  // 206
        {"SN ", "SENEGAL             ", "SN", "", "686"},  // 207
        {"SOL", "SALOMON, ISLAS      ", "SB", "", "90"},  // 208
        {"SP ", "SOMALIA             ", "SO", "", "706"},  // 209
        {"SRB", "SERBIA              ", "RS", "", "688"},  // 210
        {"STP", "SANTO TOME Y PRINCI.", "ST", "", "678"},  // 211
        {"SUD", "SUDAN               ", "SD", "", "736"},  // 212
        {"SXM", "SAN MARTIN          ", "SX", "", "534"},  // 213
        {"SY ", "SEYCHELLES          ", "SC", "", "690"},  // 214
        {"SYR", "SIRIA (REP. ARABE)  ", "SY", "", "760"},  // 215
        {"TC ", "TURCAS Y CAICOS, I. ", "TC", "", "796"},  // 216
        {"TCH", "CHAD                ", "TD", "", "148"},  // 217
        {"TF ", "TIERR. AUSTRALES FR.", "TF", "", "260"},  // 218
        {"TG ", "TOGO                ", "TG", "", "768"},  // 219
        {"THA", "TAILANDIA           ", "TH", "", "764"},  // 220
        {"TJ ", "TAJIKISTAN          ", "TJ", "", "0"},  // 221
        {"TK ", "TOKELAU, ISLAS      ", "TK", "", "772"},  // 222
        {"TL ", "TIMOR ORIENTAL      ", "TL", "", "626"},  // 223
        {"TM ", "TURKMENISTAN        ", "TM", "", "795"},  // 224
        {"TN ", "TUNEZ               ", "TN", "", "788"},  // 225
        {"TO ", "TONGA               ", "TO", "", "776"},  // 226
        {"TR ", "TURQUIA             ", "TR", "", "792"},  // 227
        {"TT ", "TRINIDAD Y TOBAGO   ", "TT", "", "780"},  // 228
        {"TUV", "TUVALU              ", "TV", "", "798"},  // 229
        {"UA ", "UCRANIA             ", "UA", "", "804"},  // 230
        {"UAE", "EMIRATOS ARABES UN. ", "AE", "", "784"},  // 231
        {"UM ", "MENORES EEUU, ISLAS ", "UM", "", "581"},  // 232
        {"USA", "ESTADOS UNIDOS      ", "US", "", "840"},  // 233
        {"UZ ", "UZBEKISTAN          ", "UZ", "", "860"},  // 234
        {"V  ", "VATICANO            ", "VA", "", "336"},  // 235
        {"VG ", "VIRGENES BRIT., ISL.", "VG", "", "92"},  // 236
        {"VI ", "VIRGENES EEUU, ISLAS", "VI", "", "850"},  // 237
        {"VN ", "VIETNAM             ", "VN", "", "704"},  // 238
        {"VRC", "CHINA               ", "CN", "", "156"},  // 239
        {"VU ", "VANUATU             ", "VU", "", "548"},  // 240
        {"WAG", "GAMBIA              ", "GM", "", "270"},  // 241
        {"WAL", "SIERRA LEONA        ", "SL", "", "694"},  // 242
        {"WAN", "NIGERIA             ", "NG", "", "566"},  // 243
        {"WD ", "DOMINICA            ", "DM", "", "212"},  // 244
        {"WF ", "WALLIS Y FUTUNA, IS.", "WF", "", "876"},  // 245
        {"WG ", "GRANADA             ", "GD", "", "308"},  // 246
        {"WL ", "SANTA LUCIA         ", "LC", "", "662"},  // 247
        {"WS ", "SAMOA OCCIDENTAL    ", "WS", "", "882"},  // 248
        {"WV ", "SAN VICENTE Y GRAN. ", "VC", "", "670"},  // 249
        {"YE ", "YEMEN               ", "YE", "", "887"},  // 250
        {"YT ", "MAYOTTE             ", "YT", "", "175"},  // 251
        {"YU ", "SERBIA Y MONTENEGRO ", "CS", "", "891"},  // 252
        {"YV ", "VENEZUELA           ", "VE", "", "862"},  // 253
        {"Z  ", "ZAMBIA              ", "ZM", "", "894"},  // 254
        {"ZA ", "SUDAFRICA           ", "ZA", "", "710"},  // 255
        {"ZW ", "ZIMBABWE            ", "ZW", "", "716"},  // 256
}};
// clang-format on

// The table as texts, built once.
const QList<std::array<QString, 5>>& Countries()
{
    // A local static is initialised on the first call, and the language makes that happen once
    // even when threads arrive together. The list is const and never changes afterwards, so
    // references and pointers into it hold until the program ends; FindCountry relies on this.
    static const QList<std::array<QString, 5>> rows = [] {
        QList<std::array<QString, 5>> list;
        list.reserve(int(kCountries.size()));
        for (const CountryRow& row : kCountries) {
            std::array<QString, 5> texts;
            // The literals hold accented letters such as those of ESPAÑA and CURAÇAO, so they are
            // decoded as UTF-8. The 20-character padding of the names counts characters after
            // decoding, not bytes.
            for (int k = 0; k < 5; ++k)
                texts[k] = QString::fromUtf8(row.columns[k]);
            list.append(texts);
        }
        return list;
    }();
    return rows;
}

// Indexes into a country row, in the order of the table's columns. The numbers are also what
// callers of DonaLlistaPaisos pass as a plain int, so renumbering them changes which list those
// callers get.
enum CountryColumn { ccCode = 0, ccName = 1, ccIso2 = 2, ccVatPrefix = 3, ccNumeric = 4 };

// The first country row whose trimmed column equals the key; nullptr when none does.
const std::array<QString, 5>* FindCountry(int column, const QString& key)
{
    // A linear search that trims the table's side only, so the key must come already trimmed and
    // in upper case. An empty key would match the first row whose column is blank: ccCode would
    // give BANCO CENTR. EUROPEO and ccIso2 would give APATRIDA. The callers therefore deal with
    // blank input before they search.
    for (const auto& row : Countries()) {
        if (TreuEspais(row[column]) == key)
            return &row;
    }
    return nullptr;
}

// Walks the rows of the first worksheet of a file, handing each to the visitor. A missing or
// unreadable file is no error for the pick lists: it simply gives no rows.
template <typename Visitor>
void VisitRows(const QString& path, Visitor visit)
{
    // The try covers the visitor as well as the opening and reading of the file. If one of these
    // exceptions comes halfway through, the walk ends there and whatever the visitor has already
    // collected stays in its list, so a short list can also mean a read that failed.
    try {
        const Spreadsheet sheet(path);
        // LastRow is the index of the last row, not a count, hence the <=. Rows and columns count
        // from 0, so column A is 0.
        for (int row = 0; row <= sheet.LastRow(); ++row) {
            // The visitor returns true to go on and false to stop; CarregaFilaXLS stops at its
            // first match, while the list loaders read to the end.
            if (!visit(sheet, row))
                return;
        }
    } catch (const Exception&) {
    } catch (const std::exception&) {
    }
}

// Rows whose column A is not blank, as A#1B.
tZ72ArrayOfString CodeDescriptionList(const QString& path)
{
    tZ72ArrayOfString list;
    VisitRows(path, [&list](const Spreadsheet& sheet, int row) {
        // The trimmed text serves only to skip blank rows. The code goes into the entry exactly as
        // the cell gives it, spaces included, and this matters to anyone who compares it later.
        const QString code = sheet.Cell(row, 0);
        if (!TreuEspais(code).isEmpty())
            list.append(code + kSep + sheet.Cell(row, 1));
        return true;
    });
    return list;
}

}  // namespace

// --- Spreadsheet lists -----------------------------------------------------------------------

tZ72ArrayOfString CarregaLlistaXLS(const QString& fileName)
{
    // Takes a bare file name, to which InstallFile adds the folder. CarregaFilaXLS differs in that
    // it hands its name straight to LocalPath and so also accepts a full program path.
    return CodeDescriptionList(InstallFile(fileName));
}

// This list and the three after it share the two-column layout, code in A and description in B.
// They differ only in the file they name, so a change to CodeDescriptionList reaches them all.
tZ72ArrayOfString CarregaLlistaADH()
{
    return CarregaLlistaXLS(QStringLiteral("Z72ADH.xls"));
}

tZ72ArrayOfString CarregaLlistaCNAE()
{
    return CarregaLlistaXLS(QStringLiteral("Z72CNAE.xls"));
}

tZ72ArrayOfString CarregaLlistaProvincies()
{
    return CarregaLlistaXLS(QStringLiteral("Z72PROV.xls"));
}

tZ72ArrayOfString CarregaLlistaCodisRM()
{
    return CarregaLlistaXLS(QStringLiteral("Z72CODRM.xls"));
}

QString DonaDescripcioADH(const QString& code)
{
    // A blank code is answered before the spreadsheet is opened, which spares reading the whole
    // file for nothing.
    if (TreuEspais(code).isEmpty())
        return QString();
    // The whole list is loaded again for each lookup. Code that needs many descriptions does
    // better to load CarregaLlistaADH once and search it itself.
    const tZ72ArrayOfString list = CarregaLlistaADH();
    // Fields count from 1: field 1 is the code and field 2 the description. The comparison is
    // exact, with case and spaces, because the list keeps the cell's own text. The first match
    // wins, and an unknown code gives an empty text, the same as a code with an empty description.
    for (const QString& entry : list) {
        if (DonaCampN(entry, 1, kSep) == code)
            return DonaCampN(entry, 2, kSep);
    }
    return QString();
}

tZ72ArrayOfString CarregaEpigrafsIAE(const QString& group)
{
    // A group that reads as the number 0, such as "0", is taken as group "1". Any other group is
    // used as it comes, without trimming, while column C is trimmed before the comparison; a group
    // passed with padding would therefore match no row.
    const QString wanted = TextAEnter(group) == 0 ? QStringLiteral("1") : group;
    tZ72ArrayOfString list;
    VisitRows(InstallFile(QStringLiteral("Z72IAE.xls")), [&](const Spreadsheet& sheet, int row) {
        const QString code = sheet.Cell(row, 0);
        // Column C only selects the row and does not go into the entry, which holds the code and
        // the description from A and B.
        if (!TreuEspais(code).isEmpty() && TreuEspais(sheet.Cell(row, 2)) == wanted)
            list.append(code + kSep + sheet.Cell(row, 1));
        return true;
    });
    return list;
}

// Gives the whole row of one code as a single entry, or an empty list when no row has it or the
// file cannot be read. Only the cell is trimmed, so the code must come without padding.
tZ72ArrayOfString CarregaFilaXLS(const QString& fileName, const QString& code)
{
    tZ72ArrayOfString list;
    VisitRows(LocalPath(fileName), [&](const Spreadsheet& sheet, int row) {
        if (TreuEspais(sheet.Cell(row, 0)) != code)
            return true;
        QStringList cells;
        // LastColumn is an index too, so the last column is included. Empty cells are kept as
        // empty fields, which holds positions steady: column A is field 1 and column C is field 3,
        // whatever lies between them.
        for (int column = 0; column <= sheet.LastColumn(); ++column)
            cells.append(sheet.Cell(row, column));
        list.append(cells.join(kSep));
        // Stops the walk, so later rows with the same code are not looked at and the list has at
        // most one entry.
        return false;
    });
    return list;
}

tZ72ArrayOfString CarregaLlistaEAT()
{
    tZ72ArrayOfString list;
    VisitRows(InstallFile(QStringLiteral("YFEAT.xls")), [&list](const Spreadsheet& sheet, int row) {
        const QString code = sheet.Cell(row, 0);
        // Same rule for blank codes as CodeDescriptionList, but entries have three fields, from
        // columns A, B and C, so that function cannot serve here.
        if (!TreuEspais(code).isEmpty())
            list.append(code + kSep + sheet.Cell(row, 1) + kSep + sheet.Cell(row, 2));
        return true;
    });
    return list;
}

// Columns B and C are joined with nothing between them to form the code, and E is the description.
// With "08" in B, "019" in C and "BARCELONA" in E the entry is "08019", the separator, then
// "BARCELONA". Column A only decides whether the row counts and is not part of the entry.
tZ72ArrayOfString CarregaLlistaMunicipis()
{
    tZ72ArrayOfString list;
    // LocalPath keeps the case of the name, so on a file system that tells case apart the file
    // must be named exactly like this, capital extension included.
    VisitRows(InstallFile(QStringLiteral("Z72MUN.XLSX")), [&list](const Spreadsheet& sheet, int row) {
        // Heading rows are told apart by a column A that does not start with a digit.
        if (ComencaAmbDigit(TreuEspais(sheet.Cell(row, 0))))
            list.append(sheet.Cell(row, 1) + sheet.Cell(row, 2) + kSep + sheet.Cell(row, 4));
        return true;
    });
    return list;
}

// --- Built-in lists and lookups --------------------------------------------------------------

tZ72ArrayOfString DonaGrupsIAE()
{
    // Each pair holds the Spanish text first and the Catalan one second, and that order becomes
    // fields 2 and 3 of the entry. The position in the array gives the group its number, so
    // inserting a group in the middle would renumber those after it.
    static const char* const groups[6][2] = {
        {"Actividades Empresariales sujetas al I.A.E.",
         "Activitats Empresarials subjectes a l'I.A.E."},
        {"Actividades Profesionales y Artísticas sujetas al I.A.E.",
         "Activitats Professionals i Artístiques subjectes a l'I.A.E."},
        {"Arrendadores de Locales de Negocio", "Arrendadors de Locals de Negoci"},
        {"Actividades Agrícolas, Ganaderas o Pesqueras no sujetas al I.A.E.",
         "Activitats Agrícoles, Ramaderes o Pesqueres no subjectes a l'I.A.E."},
        {"Sujetos Pasivos no activos y no dados de alta en el I.A.E.",
         "Subjectes Passius no actius i no donats d'alta a l'I.A.E."},
        {"Otras Actividades no sujetas al I.A.E", "Altres Activitats no subjectes a l'I.A.E."},
    };
    tZ72ArrayOfString list;
    // The numbers shown start at 1 while the array starts at 0, so groups[0] is listed as "1". The
    // bound must follow the size of the array.
    for (int i = 0; i < 6; ++i) {
        list.append(QString::number(i + 1) + kSep + QString::fromUtf8(groups[i][0]) + kSep
                    + QString::fromUtf8(groups[i][1]));
    }
    return list;
}

// Returns one entry per country in table order, whatever the column. A country with nothing to
// show keeps its place as an empty text, so position n means the same country in each of the
// lists; dropping the empty ones would break that. A column outside 0 to 4 gives 256 empty texts.
tZ72ArrayOfString DonaLlistaPaisos(int column)
{
    tZ72ArrayOfString list;
    const auto& rows = Countries();
    list.reserve(rows.size());
    for (const auto& row : rows) {
        // The range check comes first because the column indexes the row further down; when it
        // fails, filled stays false and row[column] is not evaluated.
        bool filled = column >= ccCode && column <= ccNumeric;
        // Only these two columns have a mark for a missing value: an empty VAT prefix and the
        // number "0". So for column 3 AUSTRIA gives "AT", the separator and its name, and ANDORRA
        // gives an empty text. Blank codes and blank ISO letters are still listed, spaces and all.
        if (column == ccVatPrefix)
            filled = !row[ccVatPrefix].isEmpty();
        else if (column == ccNumeric)
            filled = row[ccNumeric] != QLatin1String("0");
        list.append(filled ? row[column] + kSep + row[ccName] : QString());
    }
    return list;
}

// Forwards the column unchanged, so it gives the same entries, empty ones included, as
// DonaLlistaPaisos.
tZ72ArrayOfString DonaLlistaPaisosTipus(int column)
{
    return DonaLlistaPaisos(column);
}

// Translates the table's own country code, which is not the ISO one, and pads the result to three
// characters. "E" gives "ES ". Codes that look like ISO can mean another country: "CY" is SRI
// LANKA here and gives "LK ", while Cyprus is "CP". Passing a code that is already ISO can thus
// change the country.
QString DonaISO2DeCodiPais(const QString& countryCode)
{
    const QString code = TreuEspais(countryCode).toUpper();
    if (code.isEmpty())
        return QStringLiteral("   ");
    // A row can be found and still have blank ISO letters, as "ADN" has; the result is then three
    // spaces, the same as for a blank code.
    if (const auto* row = FindCountry(ccCode, code))
        return OmpleDreta((*row)[ccIso2], 3);
    // A code the table does not have comes back trimmed, in upper case and padded: "xx" gives "XX
    // ". The caller is not told that it was not found.
    return OmpleDreta(code, 3);
}

QString DonaNomPaisDeISO2(const QString& iso2)
{
    const QString code = TreuEspais(iso2).toUpper();
    // Without this return the search would stop at APATRIDA, the first row whose ISO letters are
    // blank.
    if (code.isEmpty())
        return QString();
    if (const auto* row = FindCountry(ccIso2, code))
        return TreuEspais((*row)[ccName]);
    // With no match the caller's own text is returned in upper case, not the trimmed code, so any
    // spaces around it remain. A result that equals the input therefore means the country is not
    // in the table. When there is a match, "fr" gives "FRANCIA" without the table's padding.
    return iso2.toUpper();
}

// The prefix is not always the ISO code: "GR" gives "EL". An empty result covers three cases that
// the caller cannot tell apart: blank input, an ISO code not in the table, and a country listed
// without a prefix, such as "US".
QString DonaPrefixIVADeISO2(const QString& iso2)
{
    const QString code = TreuEspais(iso2).toUpper();
    if (code.isEmpty())
        return QString();
    if (const auto* row = FindCountry(ccIso2, code))
        return (*row)[ccVatPrefix];
    return QString();
}

// --- Templates -------------------------------------------------------------------------------

tZ72ArrayOfString DonaLlistaModelsWBTRCR()
{
    const QString prefix = QStringLiteral("WBTRCR");
    const QString extension = QStringLiteral(".docifr");
    tZ72ArrayOfString list;
    // This call is outside the catch in VisitRows, so an exception thrown while the archive is
    // read reaches the caller instead of giving an empty list.
    const QStringList entries = ZipEntryNames(InstallFile(QStringLiteral("WBLRM.ZIP")));
    for (const QString& entry : entries) {
        // The mask WBTRCR*.docifr, compared without regard to case as the archive's own
        // search does.
        if (entry.size() < prefix.size() + extension.size()
            || !entry.startsWith(prefix, Qt::CaseInsensitive)
            || !entry.endsWith(extension, Qt::CaseInsensitive))
            continue;
        // Upper case has to come before the removal, because remove compares with case and the
        // prefix is in capitals. "wbtrcr57.docifr" becomes "WBTRCR57" and then "57".
        QString name = entry.left(entry.size() - extension.size()).toUpper();
        name.remove(prefix);
        // These three names are left out of the list although they fit the mask. The test works on
        // the upper-case name, so "fin" in the archive is left out as well.
        if (name == QLatin1String("191") || name == QLatin1String("FIN") || name == QLatin1String("LIQ"))
            continue;
        list.append(name);
    }
    return list;
}

// --- Small helpers ---------------------------------------------------------------------------

QString DonaIdiomaDocument(int idioma, const CompanySettings& settings)
{
    // The document follows the requested language only when the setting, once trimmed, is exactly
    // "S". With any other value, a lower-case "s" or an empty one included, the idioma argument is
    // ignored and the result is "1".
    if (TreuEspais(settings.ValorINI(QStringLiteral("I_IDIOMAS")).toString()) == QLatin1String("S"))
        return QString::number(idioma);
    return QStringLiteral("1");
}

int DonaPrimerNumeroClient(const CompanySettings& settings)
{
    // toInt gives 0 for a setting that is empty or not a number, so those cases fall back to 1000
    // just like a stored 0. A negative number is returned as it is.
    const int first = settings.ValorINI(QStringLiteral("I_NCLI_INI")).toInt();
    return first == 0 ? 1000 : first;
}

bool EsNumeroClientAutomatic(int number, const CompanySettings& settings)
{
    // The comparison is strict. With the first number at 1000, 0 and 1001 give true, while 1 and
    // 1000 give false.
    return number == 0 || number > DonaPrimerNumeroClient(settings);
}

// Always gives exactly one character, with a space when there is no leading sign. "  -5" gives
// "-", while "5", "5-" and an empty text give a space, since only the first character after
// trimming counts.
QString DonaSigne(const QString& text)
{
    const QString trimmed = TreuEspais(text);
    if (trimmed.startsWith(QLatin1Char('-')))
        return QStringLiteral("-");
    if (trimmed.startsWith(QLatin1Char('+')))
        return QStringLiteral("+");
    return QStringLiteral(" ");
}

int DonaDigitsDeText(const QString& text)
{
    QString digits;
    // Digits are gathered from the whole text, not just its start, and everything between them is
    // dropped: "A-12.3" leaves "123", so signs and decimal marks are lost. The explicit range
    // accepts only 0 to 9, where QChar::isDigit would also let in the digits of other scripts.
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return TextAEnter(digits);
}
