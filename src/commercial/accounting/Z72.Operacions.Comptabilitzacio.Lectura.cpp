// The transfer file reader: versions 1 to 12, fixed-width or quoted and comma-separated.
#include "Z72.Operacions.Comptabilitzacio.Recepcio.h"

#include "Z72.Core.Data.h"
#include "Z72.Util.Text.h"

namespace {

// UTF-8 rather than Latin-1, because the messages in this file carry accented letters.
QString L(const char* s) { return QString::fromUtf8(s); }

// Fields of a line, in the order of the delimited kind.
enum tCamp {
    // These values index kNomCamp, kFix and kOrdre, so the order of the enumerators and of the
    // rows in the three tables must stay the same. A new field needs its row at the same place in
    // each of them.
    cCODIGO, cNUM_DOC, cFECHA, cDESCRIP, cCL_IVA, cTC_IVA, cIMPORTE, cSUBCNTA, cDEB_HAB, cCONCEPTO, cPERSONA, cIDIOMA,
    cDOMICIL, cLOCALID, cCODPAIS, cPAIS, cTELEFONO, cTELEFAX, cE_MAIL, cNOM_FIS, cNIF, cCOMENTAR, cREF_CAT, cCOD_MUN,
    cSII_SBC, cSCTA_BCO, cFOR_PAGO, cDIAPAGOA, cDIAPAGOB, cFINI_VAC, cFFIN_VAC, cPROIVACJ, cREM_BCO, cICCP_ID,
    cFECH_ABO, cNUMERO, cNOLLEGIT, cNUM_FCO, cFECH_FCO, cSII_ASS, cUSUARIO, cNombreCamps
};

// The names appear in the refusal messages and are the keys under which text sizes are looked up.
// The "-" entry is a version 1 field that is stepped over and never stored.
const char* const kNomCamp[cNombreCamps] = {
    "L_CODIGO", "L_NUM_DOC", "L_FECHA", "L_DESCRIP", "L_CL_IVA", "L_TC_IVA", "L_IMPORTE", "L_SUBCNTA", "L_DEB_HAB",
    "L_CONCEPTO", "L_PERSONA", "L_IDIOMA", "L_DOMICIL", "L_LOCALID", "L_CODPAIS", "L_PAIS", "L_TELEFONO", "L_TELEFAX",
    "L_E_MAIL", "L_NOM_FIS", "L_NIF", "L_COMENTAR", "L_REF_CAT", "L_COD_MUN", "L_SII_SBC", "L_SCTA_BCO", "L_FOR_PAGO",
    "L_DIAPAGOA", "L_DIAPAGOB", "L_FINI_VAC", "L_FFIN_VAC", "L_PROIVACJ", "L_REM_BCO", "L_ICCP_ID", "L_FECH_ABO",
    "L_NUMERO", "-", "L_NUM_FCO", "L_FECH_FCO", "L_SII_ASS", "L_USUARIO"};

// Columns: versions 1, 2, 3, 4 and 5, 6, 7, 8, 9, 10, 11, 12.
constexpr int kColumnes = 11;
// Versions 4 and 5 share column 3, so later versions shift by one more: version 3 gives 2, version
// 5 gives 3, version 6 gives 4 and version 12 gives 10. The version must be a recognised one,
// since the result indexes the tables unchecked.
int Columna(TVerFitxer v) { return v <= tfVer3 ? int(v) - 1 : v <= tfVer5 ? 3 : int(v) - 2; }

struct tPos {
    int p, w;
};
// Fixed layout: 1-based position and width; {0, 0} where the version has no such field.
const tPos kFix[cNombreCamps][kColumnes] = {
    /*CODIGO*/ {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
    /*NUM_DOC*/ {{2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}, {2, 8}},
    /*FECHA*/ {{10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}, {10, 8}},
    /*DESCRIP*/ {{18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}, {18, 25}},
    /*CL_IVA*/ {{43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}, {43, 1}},
    /*TC_IVA*/ {{44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}, {44, 5}},
    /*IMPORTE*/ {{49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}, {49, 13}},
    /*SUBCNTA*/ {{62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}, {62, 8}},
    /*DEB_HAB*/ {{70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}, {70, 1}},
    /*CONCEPTO*/ {{0, 0}, {71, 30}, {71, 30}, {71, 30}, {71, 30}, {71, 30}, {71, 30}, {71, 30}, {71, 30}, {71, 30}, {71, 30}},
    /*PERSONA*/ {{0, 0}, {101, 30}, {101, 30}, {101, 30}, {101, 40}, {101, 40}, {101, 40}, {101, 40}, {101, 40}, {101, 40}, {101, 40}},
    /*IDIOMA*/ {{0, 0}, {131, 1}, {131, 1}, {131, 1}, {141, 1}, {141, 1}, {141, 1}, {141, 1}, {141, 1}, {141, 1}, {141, 1}},
    /*DOMICIL*/ {{0, 0}, {132, 30}, {132, 30}, {132, 30}, {142, 40}, {142, 40}, {142, 40}, {142, 40}, {142, 40}, {142, 40}, {142, 40}},
    /*LOCALID*/ {{0, 0}, {162, 30}, {162, 30}, {162, 30}, {182, 40}, {182, 40}, {182, 40}, {182, 40}, {182, 40}, {182, 40}, {182, 40}},
    /*CODPAIS*/ {{0, 0}, {0, 0}, {192, 3}, {192, 3}, {222, 3}, {222, 3}, {222, 3}, {222, 3}, {222, 3}, {222, 3}, {222, 3}},
    /*PAIS*/ {{0, 0}, {0, 0}, {195, 20}, {195, 20}, {225, 20}, {225, 20}, {225, 20}, {225, 20}, {225, 20}, {225, 20}, {225, 20}},
    /*TELEFONO*/ {{0, 0}, {192, 22}, {215, 22}, {215, 22}, {245, 22}, {245, 22}, {245, 22}, {245, 22}, {245, 22}, {245, 22}, {245, 22}},
    /*TELEFAX*/ {{0, 0}, {214, 14}, {237, 14}, {237, 14}, {267, 14}, {267, 14}, {267, 14}, {267, 14}, {267, 14}, {267, 14}, {267, 14}},
    /*E_MAIL*/ {{0, 0}, {228, 40}, {251, 40}, {251, 40}, {281, 60}, {281, 60}, {281, 60}, {281, 60}, {281, 60}, {281, 60}, {281, 60}},
    /*NOM_FIS*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {341, 40}, {341, 40}, {341, 40}, {341, 40}, {341, 40}, {341, 40}, {341, 40}},
    /*NIF*/ {{0, 0}, {268, 14}, {291, 14}, {291, 14}, {381, 14}, {381, 14}, {381, 14}, {381, 14}, {381, 14}, {381, 14}, {381, 14}},
    /*COMENTAR*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {395, 35}, {395, 35}, {395, 35}, {395, 35}, {395, 35}},
    /*REF_CAT*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {430, 35}, {430, 35}},
    /*COD_MUN*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {465, 5}},
    /*SII_SBC*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {465, 26}, {470, 26}},
    /*SCTA_BCO*/ {{0, 0}, {282, 8}, {305, 8}, {305, 8}, {395, 8}, {395, 8}, {430, 8}, {430, 8}, {430, 8}, {491, 8}, {496, 8}},
    /*FOR_PAGO*/ {{0, 0}, {290, 7}, {313, 7}, {313, 7}, {403, 7}, {403, 7}, {438, 7}, {438, 7}, {438, 7}, {499, 7}, {504, 7}},
    /*DIAPAGOA*/ {{0, 0}, {297, 2}, {320, 2}, {320, 2}, {410, 2}, {410, 2}, {445, 2}, {445, 2}, {445, 2}, {506, 2}, {511, 2}},
    /*DIAPAGOB*/ {{0, 0}, {299, 2}, {322, 2}, {322, 2}, {412, 2}, {412, 2}, {447, 2}, {447, 2}, {447, 2}, {508, 2}, {513, 2}},
    /*FINI_VAC*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {414, 8}, {449, 8}, {449, 8}, {449, 8}, {510, 8}, {515, 8}},
    /*FFIN_VAC*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {422, 8}, {457, 8}, {457, 8}, {457, 8}, {518, 8}, {523, 8}},
    /*PROIVACJ*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {465, 1}, {465, 1}, {526, 1}, {531, 1}},
    /*REM_BCO*/ {{0, 0}, {0, 0}, {324, 4}, {324, 4}, {414, 4}, {430, 4}, {465, 4}, {466, 4}, {466, 4}, {527, 4}, {532, 4}},
    /*ICCP_ID*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {470, 34}, {470, 34}, {531, 34}, {536, 34}},
    /*FECH_ABO*/ {{0, 0}, {0, 0}, {0, 0}, {328, 8}, {418, 8}, {434, 8}, {469, 8}, {504, 8}, {504, 8}, {565, 8}, {570, 8}},
    /*NUMERO*/ {{71, 6}, {301, 6}, {328, 6}, {336, 6}, {426, 6}, {442, 6}, {477, 6}, {512, 6}, {512, 6}, {573, 6}, {578, 6}},
    /*NOLLEGIT*/ {{77, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    /*NUM_FCO*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {518, 25}, {579, 25}, {584, 25}},
    /*FECH_FCO*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {543, 8}, {604, 8}, {609, 8}},
    /*SII_ASS*/ {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {612, 26}, {617, 26}},
    /*USUARIO*/ {{78, 1}, {307, 1}, {334, 1}, {342, 1}, {432, 1}, {448, 1}, {483, 1}, {518, 1}, {551, 10}, {638, 10}, {643, 10}},
};
// Bytes of a whole line, with its CR LF and without additional fields. It must agree with the last
// field in kFix: in version 12 L_USUARIO starts at 643 and is 10 wide, so it ends at 652, and two
// more bytes make 654.
const int kLongitudFix[kColumnes] = {80, 309, 336, 344, 434, 450, 485, 520, 562, 649, 654};

// Delimited kind: ordinal of the field on the line; 0 where the version has none.
const int kOrdre[cNombreCamps][kColumnes] = {
    /*CODIGO*/ {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    /*NUM_DOC*/ {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    /*FECHA*/ {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    /*DESCRIP*/ {4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
    /*CL_IVA*/ {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
    /*TC_IVA*/ {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
    /*IMPORTE*/ {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
    /*SUBCNTA*/ {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8},
    /*DEB_HAB*/ {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9},
    /*CONCEPTO*/ {0, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
    /*PERSONA*/ {0, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11},
    /*IDIOMA*/ {0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12},
    /*DOMICIL*/ {0, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13},
    /*LOCALID*/ {0, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14},
    /*CODPAIS*/ {0, 0, 15, 15, 15, 15, 15, 15, 15, 15, 15},
    /*PAIS*/ {0, 0, 16, 16, 16, 16, 16, 16, 16, 16, 16},
    /*TELEFONO*/ {0, 15, 17, 17, 17, 17, 17, 17, 17, 17, 17},
    /*TELEFAX*/ {0, 16, 18, 18, 18, 18, 18, 18, 18, 18, 18},
    /*E_MAIL*/ {0, 17, 19, 19, 19, 19, 19, 19, 19, 19, 19},
    /*NOM_FIS*/ {0, 0, 0, 0, 20, 20, 20, 20, 20, 20, 20},
    /*NIF*/ {0, 18, 20, 20, 21, 21, 21, 21, 21, 21, 21},
    /*COMENTAR*/ {0, 0, 0, 0, 0, 0, 22, 22, 22, 22, 22},
    /*REF_CAT*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 23, 23},
    /*COD_MUN*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24},
    /*SII_SBC*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 24, 25},
    /*SCTA_BCO*/ {0, 19, 21, 21, 22, 22, 23, 23, 23, 25, 26},
    /*FOR_PAGO*/ {0, 20, 22, 22, 23, 23, 24, 24, 24, 26, 27},
    /*DIAPAGOA*/ {0, 21, 23, 23, 24, 24, 25, 25, 25, 27, 28},
    /*DIAPAGOB*/ {0, 22, 24, 24, 25, 25, 26, 26, 26, 28, 29},
    /*FINI_VAC*/ {0, 0, 0, 0, 0, 26, 27, 27, 27, 29, 30},
    /*FFIN_VAC*/ {0, 0, 0, 0, 0, 27, 28, 28, 28, 30, 31},
    /*PROIVACJ*/ {0, 0, 0, 0, 0, 0, 0, 29, 29, 31, 32},
    /*REM_BCO*/ {0, 0, 25, 25, 26, 28, 29, 30, 30, 32, 33},
    /*ICCP_ID*/ {0, 0, 0, 0, 0, 0, 0, 31, 31, 33, 34},
    /*FECH_ABO*/ {0, 0, 0, 26, 27, 29, 30, 32, 32, 34, 35},
    /*NUMERO*/ {10, 23, 26, 27, 28, 30, 31, 33, 33, 35, 36},
    /*NOLLEGIT*/ {11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    /*NUM_FCO*/ {0, 0, 0, 0, 0, 0, 0, 0, 34, 36, 37},
    /*FECH_FCO*/ {0, 0, 0, 0, 0, 0, 0, 0, 35, 37, 38},
    /*SII_ASS*/ {0, 0, 0, 0, 0, 0, 0, 0, 0, 38, 39},
    /*USUARIO*/ {12, 24, 27, 28, 29, 31, 32, 34, 36, 39, 40},
};

// Type of LlegeixCamp for a field of the delimited kind.
int TipusCamp(int c)
{
    // L_FECH_ABO is deliberately left as text (0): its values 0 and 1 are marks that OmpleApunt
    // resolves, and date normalisation would destroy them. Types 1, 3 and 4 have their point
    // changed to the decimal separator, and 6 is normalised as a date.
    switch (c) {
    case cFECHA: case cFINI_VAC: case cFFIN_VAC: case cFECH_FCO: return 6;
    case cTC_IVA: case cIDIOMA: case cDIAPAGOA: case cDIAPAGOB: case cNUMERO: return 1;
    case cIMPORTE: return 3;
    case cSUBCNTA: case cSCTA_BCO: return 4;
    default: return 0;
    }
}

// This decides where an unquoted value ends, not whether it is a number: "1-2" passes here and is
// refused later by LlegeixEnter or Import.
bool EsDigitCNT(char c) { return c == '-' || c == '.' || (c >= '0' && c <= '9'); }

// LlegeixCamp returns these two marks in place of a value when the line or the data ends. No real
// value can equal them, because a carriage return or a Ctrl-Z stops the reading before it gets
// into a value.
const QString kMarcaCR = QStringLiteral("\r");
const QString kMarcaFi = QString(QChar(0x1A));
// Stands for a date that could not be read. Data turns it into a null date and notes the field, so
// it does not reach the entry as a date.
const QString kData3000 = QStringLiteral("01/01/3000");

// The receiving columns of the texts a delimited line may carry whole.
const struct {
    int camp;
    const char *taula, *columna;
} kColumnesText[] = {
    {cDESCRIP, "JXASS", "A_DESCRIP"},   {cNUM_FCO, "JXASS", "A_NUM_FCO"},   {cUSUARIO, "JXASS", "A_USUARIO"},
    {cCONCEPTO, "JXSBC", "S_CONCEPTO"}, {cPERSONA, "JXSBC", "S_PERSONA"},   {cDOMICIL, "JXSBC", "S_DOMICIL"},
    {cLOCALID, "JXSBC", "S_LOCALID"},   {cPAIS, "JXSBC", "S_PAIS"},         {cTELEFONO, "JXSBC", "S_TELEFONO"},
    {cTELEFAX, "JXSBC", "S_TELEFAX"},   {cE_MAIL, "JXSBC", "S_E_MAIL"},     {cNOM_FIS, "JXSBC", "S_NOM_FIS"},
    {cNIF, "JXSBC", "S_NIF"},           {cCOMENTAR, "JXSBC", "S_COMENTAR"},
};

// A field of a line longer than this is no field of a transfer file.
constexpr int kLimitLinia = 4096;

// The integer of a numeric field: blanks around it, an optional sign, then digits only.
bool LlegeixEnter(const QString& parText, qint64& parValor)
{
    // A lone "-", a "+" or an inner blank is refused, and parValor is left untouched on failure.
    const QString t = parText.trimmed();
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    if (i >= t.size())
        return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        // The bound is tested before multiplying: 2^58 times 10 plus a digit still fits in 64
        // bits, so the value cannot overflow.
        if (c < u'0' || c > u'9' || v > (qint64(1) << 58))
            return false;
        v = v * 10 + (c - u'0');
    }
    parValor = t.startsWith(u'-') ? -v : v;
    return true;
}

}  // namespace

// When the table cannot be opened or has no row, the default settings come back without Oberta
// being set. NormalitzaDataFitxer then has no fiscal year to go by and tries the year-first layout
// first.
tZ72ConfigJX LlegeixConfigJX(dal::Connection& parConnexio)
{
    tZ72ConfigJX c;
    dal::Query q(parConnexio, L("SELECT * FROM JXINI"));
    if (!q.Open() || q.Eof())
        return c;
    c.Oberta = true;
    c.IniEjer = q.Value(L("I_INI_EJER")).toDate();
    c.FinEjer = q.Value(L("I_FIN_EJER")).toDate();
    // BloqM is indexed by the month number itself, 1 to 12.
    for (int m = 1; m <= 12; ++m)
        c.BloqM[size_t(m)] = q.Value(L("I_BLOQ_M") + QString::number(m)).toString().trimmed();
    q.Close();
    return c;
}

bool EsDataTextValida(const QString& t)
{
    if (t.startsWith(QLatin1String("  /")) || t == QLatin1String("  /  /  ") || t == QLatin1String("  /  /    "))
        return false;
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid();
}

// Reads eight digits as ddMMyyyy or yyyyMMdd and returns dd/MM/yyyy, or kData3000 when the chosen
// reading is not a date. The layouts can both give a formally valid date: "20100112" is 12/01/2010
// or 20/10/0112, so the order in which they are tried decides the result.
QString NormalitzaDataFitxer(const QString& parText, const tZ72ConfigJX& parConfig)
{
    const QString s = parText.leftJustified(8, u' ', true);
    const int a = TextAEnter(s.mid(0, 4));
    const int b = TextAEnter(s.mid(4, 4));
    const QString dma = s.mid(0, 2) + u'/' + s.mid(2, 2) + u'/' + s.mid(4, 4);
    const QString amd = s.mid(6, 2) + u'/' + s.mid(4, 2) + u'/' + s.mid(0, 4);
    QString t;
    // With equal halves the fiscal year tells nothing, so day first is taken: "20122012" is
    // 20/12/2012.
    if (a == b) {
        // The halves are equal here, so the year-first reading would have the same year but a
        // different day and month.
        t = dma;
    } else if (parConfig.Oberta && parConfig.IniEjer.isValid()
               && (b == parConfig.IniEjer.year() || b == parConfig.IniEjer.year() + 1)) {
        // The last four digits are the fiscal year or the next one, which points to day first:
        // with a fiscal year starting in 2024, "01022024" is 1 February 2024. Year first remains
        // as the fallback.
        t = EsDataTextValida(dma) ? dma : amd;
    } else {
        t = EsDataTextValida(amd) ? amd : dma;
    }
    return EsDataTextValida(t) ? t : kData3000;
}

tZ72LectorCNT::tZ72LectorCNT(const QString& parFitxer, QChar parSeparador) : fFitxer(parFitxer), fSeparador(parSeparador) {}

QString tZ72LectorCNT::Text(const QByteArray& b) const
{
    // Versions 1 to 4 are decoded as CP850 and the rest as CP1252. Both hold one character per
    // byte, so widths in bytes and in characters agree.
    return DescodificaCNT(b, fVersio >= tfVer1 && fVersio <= tfVer4 ? "CP850" : "CP1252");
}

// Finds how long each text may be in the column that will receive it, keyed by the L_ field name.
// LlegeixDelimitat looks sizes up by the same names and falls back on the fixed-layout width when
// a name is absent, so a table that does not open, or a column that is missing, means the narrower
// width and not an error.
QHash<QString, int> MidesTextosComptabilitat(dal::Connection& parConnexio)
{
    QHash<QString, int> mides;
    QHash<QString, QHash<QString, int>> columnes;
    for (const char* taula : {"JXASS", "JXSBC"}) {
        // One row is enough, since what is used is the description of the columns and not the
        // data. An empty table serves as well.
        dal::Query q(parConnexio, L("SELECT * FROM ") + L(taula) + L(" {LIMIT(1)}"));
        if (!q.Open())
            continue;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const dal::FieldInfo f = q.Field(i);
            // A memo holds any length; a text column its characters.
            const int n = f.type == dal::FieldType::Char || f.type == dal::FieldType::VarChar ? f.length
                          : f.type == dal::FieldType::TextBlob                                 ? kLimitLinia
                                                                                               : 0;
            columnes[L(taula)].insert(f.name.toUpper(), n);
        }
        q.Close();
    }
    for (const auto& c : kColumnesText)
        if (const int n = columnes.value(L(c.taula)).value(L(c.columna)); n > 0)
            mides.insert(L(kNomCamp[c.camp]), n);
    return mides;
}

// The file is read ahead in blocks, so the bytes still unread in the buffer are taken off: with
// the file at 4095 and 100 of 4095 buffered bytes used, the position is 4095 - 3995 = 100.
qint64 tZ72LectorCNT::Posicio() const { return fFitxer.pos() - (fBuffer.size() - fPtr); }
qint64 tZ72LectorCNT::Mida() const { return fFitxer.size(); }

// Replaces the buffer, so it may be called only once the current one is used up. The end, once
// met, is remembered in fFinalDades until Obre or DonaVersioFitxer starts the reading over.
bool tZ72LectorCNT::OmpleBuffer()
{
    if (fFinalDades)
        return false;
    fBuffer = fFitxer.read(4095);
    fPtr = 0;
    if (fBuffer.isEmpty()) {
        fFinalDades = true;
        return false;
    }
    return true;
}

// Returns one character, or an empty text at the end of the data. A zero byte ends the data just
// as a Ctrl-Z does.
QString tZ72LectorCNT::LlegeixCaracter()
{
    if (fPtr >= fBuffer.size() && !OmpleBuffer())
        return QString();
    const char c = fBuffer.at(fPtr);
    if (c == 0 || c == 0x1A) {
        fFinalDades = true;  // a Ctrl-Z ends the data even when more bytes follow
        fBuffer.clear();
        fPtr = 0;
        return QString();
    }
    ++fPtr;
    return QString(QLatin1Char(c));
}

// Reads one field and the separator after it, and leaves a line end that follows the value to be
// read by the next call. That next call returns kMarcaCR, which is how callers notice the end of a
// line. An empty field gives an empty text, whereas an unquoted field of blanks gives "0".
// parLlarg tells that the value was wider than parAmplada, and parMalFormat that something other
// than a separator followed it.
QString tZ72LectorCNT::LlegeixCamp(int parTipus, int parAmplada, bool* parLlarg, bool* parMalFormat)
{
    if (parLlarg)
        *parLlarg = false;
    if (parMalFormat)
        *parMalFormat = false;
    QByteArray valor;
    auto llegeix = [&]() -> int {
        if (fPtr >= fBuffer.size() && !OmpleBuffer())
            return -1;
        const char c = fBuffer.at(fPtr);
        if (c == 0 || c == 0x1A) {
            fFinalDades = true;
            fBuffer.clear();
            fPtr = 0;
            return -1;
        }
        ++fPtr;
        // The cast keeps byte 0xFF as 255, so that it is not mistaken for the -1 of the end.
        return uchar(c);
    };
    auto afegeix = [&](int c) {
        // Past the line limit nothing more is kept: the field is cut there in any case.
        if (valor.size() <= kLimitLinia)
            valor += char(c);
    };
    auto marcaCR = [&](int c) {
        // After a carriage return its line feed goes too.
        if (c == '\r' && (fPtr < fBuffer.size() || OmpleBuffer()) && fBuffer.at(fPtr) == '\n')
            ++fPtr;
        return kMarcaCR;
    };
    // What follows a value must end the field: a separator or the line's end (which stays to be
    // read). Anything else was part of the value: the field is malformed and read up to its end,
    // so that the following fields stay in their places.
    auto acaba = [&](int c) {
        while (c == ' ')
            c = llegeix();
        if (c == '\r' || c == '\n') {
            // The line end was just taken from the current buffer, so stepping back one byte stays
            // inside it.
            --fPtr;
            return;
        }
        if (c < 0 || c == ',' || c == ';')
            return;
        if (parMalFormat)
            *parMalFormat = true;
        while ((c = llegeix()) >= 0 && c != ',' && c != ';') {
            if (c == '\r' || c == '\n') {
                --fPtr;
                return;
            }
        }
    };
    int c = llegeix();
    // A separator in first place is an empty field: it is already consumed and the value stays
    // empty.
    if (c != ',' && c != ';') {
        if (c == '\r' || c == '\n')
            return marcaCR(c);
        // Skips to the opening quote or the first digit. Other characters met on the way are
        // dropped, not just blanks.
        while (c >= 0 && c != '"') {
            if (EsDigitCNT(char(c)))
                break;
            if (c == ',' || c == ';')
                return QStringLiteral("0");
            if (c == '\r' || c == '\n') {
                --fPtr;  // a field of blanks at the end of the line: the line end stays to be read
                return QStringLiteral("0");
            }
            c = llegeix();
        }
        if (c < 0)
            return kMarcaFi;
        if (c == '"') {
            // Quotes cannot be escaped inside a value: the next one closes it, and a doubled quote
            // makes the field malformed. A value still open at the line's end gives the line mark
            // instead of its text, so the line counts as short.
            for (c = llegeix(); c >= 0 && c != '"' && c != '\r' && c != '\n'; c = llegeix())
                afegeix(c);
            if (c < 0)
                return kMarcaFi;
            if (c == '\r' || c == '\n')
                return marcaCR(c);
            acaba(llegeix());  // the separator after the closing quote
        } else {
            for (; c >= 0 && EsDigitCNT(char(c)); c = llegeix())
                afegeix(c);
            // In 12A, the value is 12 and the A that follows marks the field as malformed; reading
            // goes on to the comma.
            acaba(c);
        }
    }
    QString v = Text(valor);
    if (parTipus == 0 || parTipus == 5) {
        if (parLlarg && v.size() > parAmplada)
            *parLlarg = true;
        return v.left(parAmplada);
    }
    if (parTipus >= 1 && parTipus <= 4) {
        // Point and configured separator become the same character, so Import has a single decimal
        // mark to recognise.
        v.replace(u'.', fSeparador);
        if (parLlarg && v.size() > parAmplada)
            *parLlarg = true;
        return v.left(parAmplada);
    }
    // A blank date is returned as it is, so that Data reads it as no date and not as an unreadable
    // one. The width does not apply to dates.
    if (parTipus == 6)
        return v.trimmed().isEmpty() ? v : NormalitzaDataFitxer(v, fConfig);
    return v;
}

// Takes the version from the version line when there is one, and otherwise works it out from the
// first line: by where it ends in the fixed kind, by how many fields it has in the delimited kind.
// It moves the file position and the buffer, so Obre sets both again afterwards.
TVerFitxer tZ72LectorCNT::DonaVersioFitxer()
{
    fFitxer.seek(0);
    if (fTipus == tfTexteFix) {
        const QByteArray cap = fFitxer.read(8);
        // The line is VER, three digits and CR LF, eight bytes in all, as in VER012.
        if (cap.size() == 8 && cap.mid(6, 2) == "\r\n" && cap.startsWith("VER")) {
            const int v = TextAEnter(QString::fromLatin1(cap.mid(3, 3)));
            if (v >= 1 && v <= 12)
                return TVerFitxer(v);
        }
        fFitxer.seek(0);
        const QByteArray inici = fFitxer.read(520);
        // Offsets count from 0: a version 1 line is 80 bytes long, so its carriage return is at
        // 78. The second offset accepts a line one byte longer. Version 5 has the layout of
        // version 4 and is taken as such; versions 10 to 12 need their version line.
        const struct {
            int a, b;
            TVerFitxer v;
        } llocs[] = {{78, 79, tfVer1}, {307, 308, tfVer2}, {334, 335, tfVer3}, {342, 343, tfVer4},
                     {432, 433, tfVer6}, {448, 449, tfVer7}, {483, 484, tfVer8}, {518, 519, tfVer9}};
        for (const auto& l : llocs)
            if ((l.a < inici.size() && inici.at(l.a) == '\r') || (l.b < inici.size() && inici.at(l.b) == '\r'))
                return l.v;
        return tfVerErroni;
    }
    // The same mark in quotes takes ten bytes: the quote comes first, VER at offset 1 and the
    // digits at offset 4.
    const QByteArray cap = fFitxer.read(10);
    if (cap.size() == 10 && cap.mid(8, 2) == "\r\n" && cap.mid(1, 3) == "VER") {
        const int v = TextAEnter(QString::fromLatin1(cap.mid(4, 3)));
        if (v >= 1 && v <= 12)
            return TVerFitxer(v);
    }
    fFitxer.seek(0);
    fBuffer.clear();
    fPtr = 0;
    fFinalDades = false;
    int camps = 0;
    for (;;) {
        // The values do not matter here, only how many fields come before the line's end, so a
        // width of 1 is enough.
        const QString f = LlegeixCamp(0, 1);
        if (f == kMarcaCR || f == kMarcaFi)
            break;
        ++camps;
    }
    // These counts are the highest ordinals in the columns of kOrdre, and must change with that
    // table.
    switch (camps) {
    case 12: return tfVer1;
    case 24: return tfVer2;
    case 27: return tfVer3;
    case 28: return tfVer4;
    case 29: return tfVer6;
    case 31: return tfVer7;
    case 32: return tfVer8;
    case 34: return tfVer9;
    default: return tfVerErroni;
    }
}

// Works out kind, version and additional fields, and leaves the file at the first entry line; it
// must succeed before LlegeixApunt is called. An empty file or an unknown version returns false
// without setting a message here, with fVersio at tfVerErroni.
bool tZ72LectorCNT::Obre(const tZ72ConfigJX& parConfig)
{
    fConfig = parConfig;
    if (!fFitxer.open(QIODevice::ReadOnly)) {
        MissatgeError = fFitxer.errorString();
        return false;
    }
    char primer = 0;
    if (!fFitxer.getChar(&primer)) {
        fVersio = tfVerErroni;
        return false;
    }
    // A delimited file starts with a quote, either in its version line or in its first field.
    fTipus = primer == '"' ? tfTexteDelimitat : tfTexteFix;
    fVersio = DonaVersioFitxer();
    if (fVersio == tfVerErroni)
        return false;
    // Where the lines start: after the version line when the file has one.
    fFitxer.seek(0);
    const QByteArray cap = fFitxer.read(fTipus == tfTexteFix ? 8 : 10);
    const bool teLiniaVersio = cap.endsWith("\r\n") && cap.contains("VER");
    qint64 inici = teLiniaVersio ? cap.size() : 0;
    // From version 11 on, a line starting with a semicolon may follow the version line and declare
    // additional fields, separated by semicolons, each with a name, a blank, a kind letter and a
    // width.
    if (teLiniaVersio && fVersio >= tfver11) {
        fFitxer.seek(inici);
        const QByteArray tros = fFitxer.read(2000);
        if (tros.startsWith(';')) {
            const qsizetype cr = tros.indexOf('\r');
            // The line and its CR LF have to fit in the 2,000 bytes just read.
            if (cr < 0 || cr + 2 > 2000) {
                MissatgeError = L("La línea de campos adicionales pasa de 2.000 caracteres.");
                fVersio = tfVerErroni;
                return false;
            }
            const QString linia = Text(tros.mid(1, cr - 1));
            for (const QString& decl : linia.split(u';')) {
                const QStringList parts = decl.split(u' ', Qt::SkipEmptyParts);
                if (parts.isEmpty())
                    continue;
                // A width is a kind letter and digits, from 1 up to what a line may hold: a
                // width that is none, negative or beyond the line would shift or empty every line.
                qint64 amplada = 0;
                // The first character is the kind letter and is skipped: C10 gives a width of 10.
                if (parts.size() < 2 || !LlegeixEnter(parts.at(1).mid(1), amplada) || amplada < 1 || amplada > kLimitLinia) {
                    MissatgeError = L("El campo adicional \"%1\" declara una longitud que no es válida (de 1 a 4.096).")
                                        .arg(decl.trimmed());
                    fVersio = tfVerErroni;
                    return false;
                }
                // Both lists grow together, so a declaration and its width share the same index.
                // The order is also that of the values in L_EXTRA.
                fCampsExtra << parts.join(QChar(1));
                fAmpladesExtra << int(amplada);
            }
            inici += cr + 2;
        }
    }
    // Finding the version has used up part of the file and of the buffer, so the reading starts
    // again from the first entry line.
    fFitxer.seek(inici);
    fBuffer.clear();
    fPtr = 0;
    fFinalDades = false;
    fLinia = 0;
    return true;
}

// Keeps the first reason for a line, since later ones are often its consequence. It does not stop
// the reading: LlegeixApunt turns the refused line into an error once it has been read.
void tZ72LectorCNT::Refusa(const QString& parMotiu)
{
    if (!fRefusat)
        MissatgeError = QStringLiteral("Línea %1 del archivo: %2").arg(fLinia).arg(parMotiu);
    fRefusat = true;
}

// Builds the amount from integer digits, without passing through floating point. With a comma as
// separator, "-12,5" gives 12 and a fraction of 5, padded to 5000, which makes -125000
// ten-thousandths. A blank amount is 0, and a refused one also returns 0 after noting the reason.
Money tZ72LectorCNT::Import(const QString& parText, int parAmplada, const char* parCamp, bool parLlarg)
{
    QString t = parText.trimmed();
    t.replace(u'.', fSeparador);
    if (parLlarg || t.size() > parAmplada) {
        Refusa(QStringLiteral("el campo %1 pasa de %2 caracteres.").arg(QLatin1String(parCamp)).arg(parAmplada));
        return Money();
    }
    if (t.isEmpty())
        return Money();
    // Sign, digits and at most one decimal separator with four decimals: nothing else is an amount.
    qsizetype i = 0;
    const bool negatiu = t.startsWith(u'-');
    if (negatiu)
        ++i;
    qint64 enter = 0, frac = 0;
    int decimals = 0;
    bool separador = false, digits = false, ok = i < t.size();
    for (; ok && i < t.size(); ++i) {
        const QChar c = t.at(i);
        // isDigit also accepts digits of other scripts, so the code is limited to ASCII for the
        // subtraction of '0' to hold.
        if (c.isDigit() && c.unicode() < 0x80) {
            digits = true;
            if (separador) {
                if (++decimals > 4)
                    ok = false;
                frac = frac * 10 + (c.unicode() - '0');
            } else {
                enter = enter * 10 + (c.unicode() - '0');
            }
        } else if (c == fSeparador && !separador) {
            separador = true;
        } else {
            ok = false;
        }
    }
    if (!ok || !digits) {
        Refusa(QStringLiteral("el importe \"%1\" del campo %2 no se puede leer.").arg(parText.trimmed(), QLatin1String(parCamp)));
        return Money();
    }
    // One decimal read as 5 means 5000 ten-thousandths, so the missing places are filled with
    // zeros.
    for (int d = decimals; d < 4; ++d)
        frac *= 10;
    const qint64 u = enter * Money::Scale + frac;
    return Money::fromUnits(negatiu ? -u : u);
}

// A blank date is null without complaint. One that cannot be read is also null but leaves its
// field name in DataIllegible, where the first such field is kept. parNormalitzada says that
// LlegeixCamp has already brought the text to dd/MM/yyyy.
QDate tZ72LectorCNT::Data(const QString& parText, bool parNormalitzada, const char* parCamp)
{
    if (parText.trimmed().isEmpty())
        return QDate();
    const QString t = parNormalitzada ? parText : NormalitzaDataFitxer(parText, fConfig);
    const QDate d = t == kData3000 ? QDate() : QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid() && ApuntLlegit.DataIllegible.isEmpty())
        ApuntLlegit.DataIllegible = QLatin1String(parCamp);  // never today: the entry is rejected
    return d;
}

// Reads the next line into ApuntLlegit, which holds data only when the answer is Llegit; on Final
// and Error it is emptied, so a half-read entry cannot be used.
tZ72LectorCNT::tResultat tZ72LectorCNT::LlegeixApunt()
{
    ApuntLlegit = TApunt();
    if (!fFitxer.isOpen() || fVersio == tfVerErroni)
        return Final;
    fRefusat = false;
    ++fLinia;
    const tResultat r = fTipus == tfTexteFix ? LlegeixFix() : LlegeixDelimitat();
    // The readers may return Llegit for a line they have refused, and this is where it becomes an
    // error.
    if (r == Llegit && fRefusat) {
        ApuntLlegit = TApunt();
        return Error;
    }
    if (r != Llegit)
        ApuntLlegit = TApunt();
    else
        ApuntLlegit.LiniaFitxer = fLinia;
    return r;
}

tZ72LectorCNT::tResultat tZ72LectorCNT::LlegeixFix()
{
    const int col = Columna(fVersio);
    int longitud = kLongitudFix[col];
    int extres = 0;
    for (int w : fAmpladesExtra)
        extres += w;
    // Additional fields lie between L_USUARIO and the CR LF, so they lengthen the line by their
    // widths.
    longitud += extres;
    if (longitud > 4096) {
        Refusa(QStringLiteral("la línea de %1 bytes pasa del límite de 4.096.").arg(longitud));
        return Error;
    }
    const QByteArray b = fFitxer.read(longitud);
    // Besides the real end of the file, a lone Ctrl-Z or a lone CR LF after the last line ends the
    // reading without an error.
    if (b.isEmpty() || b == "\x1A" || b == "\r\n")
        return Final;
    if (b.size() < longitud) {
        Refusa(QStringLiteral("la línea está incompleta (%1 de %2 bytes).").arg(b.size()).arg(longitud));
        return Error;
    }
    // Lines are cut by length alone, so a line end out of place means that the fields are not
    // where kFix expects them.
    if (!b.endsWith("\r\n")) {
        Refusa(QStringLiteral("la línea no acaba en la posición %1.").arg(longitud));
        return Error;
    }
    // Fields are cut by their byte positions and then read as text, each on its own: a byte the
    // code page leaves undefined stays one character of its field and never moves the next.
    QByteArray cos = b.left(longitud - 2);
    // A zero byte ends the text of the line: fields beyond it come out empty.
    if (const qsizetype zero = cos.indexOf('\0'); zero >= 0)
        cos.truncate(zero);
    auto camp = [&](int c) -> QString {
        // Table positions start at 1 and those of mid at 0. A width of 0 marks a field the version
        // lacks, which reads as empty.
        const tPos p = kFix[c][col];
        return p.w == 0 ? QString() : Text(cos.mid(p.p - 1, p.w));
    };
    const int posExtra = kFix[cUSUARIO][col].p + kFix[cUSUARIO][col].w;
    QStringList extra;
    int pos = posExtra;
    for (int w : fAmpladesExtra) {
        extra << Text(cos.mid(pos - 1, w)).trimmed();
        pos += w;
    }
    QString valors[cNombreCamps];
    for (int c = 0; c < cNombreCamps; ++c)
        valors[c] = camp(c);
    QString& codMun = valors[cCOD_MUN];
    // Restores leading zeros lost on the way: "8019" becomes "08019".
    if (fVersio == tfver12 && !codMun.trimmed().isEmpty() && codMun.trimmed().size() < 5)
        codMun = codMun.trimmed().rightJustified(5, u'0');
    // Cut by position, fields cannot be too long or malformed, so no flags are passed. False says
    // that the dates are still raw.
    OmpleApunt(valors, nullptr, nullptr, false);
    ApuntLlegit.L_EXTRA = extra;
    return Llegit;
}

// Shared by both kinds of file: turns the field texts into the typed members of ApuntLlegit.
// Problems are noted through Refusa and the filling goes on, so the caller must not rely on the
// entry until LlegeixApunt has checked fRefusat.
void tZ72LectorCNT::OmpleApunt(QString* parValors, const bool* parLlargs, const bool* parMalFormats, bool parDelimitat)
{
    const int col = Columna(fVersio);
    const QString* v = parValors;
    for (int c = 0; c < cNombreCamps && parMalFormats; ++c)
        if (parMalFormats[c])
            Refusa(QStringLiteral("el campo %1 no se puede leer: a su valor le sigue algo que no es un separador.")
                       .arg(QLatin1String(kNomCamp[c])));
    // A numeric field is its digits and nothing else: one wider than its width, or with any other
    // character, is refused rather than read as another number. Blank reads as 0, but for the
    // entry number, which groups the lines into entries.
    auto numero = [&](int c) -> qint64 {
        const int amplada = kFix[c][col].w;
        // A field the version does not have is 0 and is not a reason to refuse the line.
        if (amplada == 0)
            return 0;
        const QString t = v[c].trimmed();
        if ((parLlargs && parLlargs[c]) || t.size() > amplada) {
            Refusa(QStringLiteral("el campo %1 pasa de %2 caracteres.").arg(QLatin1String(kNomCamp[c])).arg(amplada));
            return 0;
        }
        if (t.isEmpty()) {
            if (c == cNUMERO)
                Refusa(QStringLiteral("el campo %1 está en blanco.").arg(QLatin1String(kNomCamp[c])));
            return 0;
        }
        qint64 n = 0;
        if (!LlegeixEnter(t, n))
            Refusa(QStringLiteral("el campo %1 (\"%2\") no es un número.").arg(QLatin1String(kNomCamp[c]), t));
        return n;
    };
    auto import = [&](int c) { return Import(v[c], kFix[c][col].w, kNomCamp[c], parLlargs && parLlargs[c]); };
    auto data = [&](int c) { return Data(v[c], parDelimitat, kNomCamp[c]); };
    auto retallat = [&](int c) { return parDelimitat ? v[c].trimmed() : v[c]; };
    if (parDelimitat && v[cNUM_DOC].trimmed().size() > 8)
        Refusa(QStringLiteral("el campo L_NUM_DOC pasa de 8 caracteres."));
    TApunt& a = ApuntLlegit;
    a.L_CODIGO = v[cCODIGO];
    // Padded to eight, so that the number compares equal to the one from a fixed-width file, which
    // keeps its blanks.
    a.L_NUM_DOC = parDelimitat ? v[cNUM_DOC].trimmed().leftJustified(8, u' ') : v[cNUM_DOC];
    a.L_FECHA = data(cFECHA);
    a.L_FINI_VAC = data(cFINI_VAC);
    a.L_FFIN_VAC = data(cFFIN_VAC);
    a.L_FECH_FCO = data(cFECH_FCO);
    a.L_DESCRIP = v[cDESCRIP];
    a.L_CL_IVA = v[cCL_IVA];
    a.L_TC_IVA = import(cTC_IVA);
    a.L_IMPORTE = import(cIMPORTE);
    a.L_SUBCNTA = numero(cSUBCNTA);
    a.L_DEB_HAB = v[cDEB_HAB];
    a.L_CONCEPTO = v[cCONCEPTO];
    a.L_PERSONA = v[cPERSONA];
    a.L_IDIOMA = int(numero(cIDIOMA));
    a.L_DOMICIL = v[cDOMICIL];
    a.L_LOCALID = v[cLOCALID];
    a.L_CODPAIS = v[cCODPAIS];
    a.L_PAIS = v[cPAIS];
    a.L_TELEFONO = v[cTELEFONO];
    a.L_TELEFAX = v[cTELEFAX];
    a.L_E_MAIL = v[cE_MAIL];
    a.L_NOM_FIS = v[cNOM_FIS];
    a.L_NIF = v[cNIF];
    a.L_COMENTAR = v[cCOMENTAR];
    a.L_REF_CAT = v[cREF_CAT];
    a.L_COD_MUN = v[cCOD_MUN];
    a.L_SII_SBC = retallat(cSII_SBC);
    a.L_SCTA_BCO = numero(cSCTA_BCO);
    a.L_FOR_PAGO = v[cFOR_PAGO];
    a.L_DIAPAGOA = int(numero(cDIAPAGOA));
    a.L_DIAPAGOB = int(numero(cDIAPAGOB));
    a.L_PROIVACJ = v[cPROIVACJ];
    a.L_REM_BCO = v[cREM_BCO];
    a.L_ICCP_ID = v[cICCP_ID];
    a.L_NUMERO = int(numero(cNUMERO));
    a.L_NUM_FCO = v[cNUM_FCO];
    a.L_SII_ASS = retallat(cSII_ASS);
    a.L_USUARIO = retallat(cUSUARIO);
    const QString abo = v[cFECH_ABO];
    const int vAbo = TextAEnter(abo.trimmed());
    // 0 takes the entry's own date, so L_FECHA has to be filled before this point; 1 takes the
    // date of DataMarcaU. Anything else is a date, still raw in both kinds of file, hence the
    // false.
    a.L_FECH_ABO = vAbo == 0 ? a.L_FECHA : vAbo == 1 ? DataMarcaU() : Data(abo, false, "L_FECH_ABO");
    if (a.L_CODIGO == u"C") {
        a.L_NUM_FCO.clear();
        a.L_FECH_FCO = QDate();
    }
    // These versions have no L_NOM_FIS of their own, so L_PERSONA supplies it unless it starts
    // with a hyphen.
    if (fVersio >= tfVer2 && fVersio <= tfVer5 && !a.L_PERSONA.startsWith(u'-'))
        a.L_NOM_FIS = a.L_PERSONA;
}

// Reads fields in the order of kOrdre until the line is complete. Too few or too many are refused,
// and Llegit is still returned because LlegeixApunt looks at fRefusat.
tZ72LectorCNT::tResultat tZ72LectorCNT::LlegeixDelimitat()
{
    const int col = Columna(fVersio);
    QString primer = LlegeixCamp(0, 1);
    // A blank line carries nothing.
    while (primer == kMarcaCR)
        primer = LlegeixCamp(0, 1);
    if (primer == kMarcaFi)
        return Final;
    // The fields of the version in line order, then the extras.
    struct tOrdre {
        int ordinal, camp;
    };
    QVector<tOrdre> ordre;
    // Starts at 1 because L_CODIGO has just been read. The field that is never stored is included
    // too, since skipping it would shift those after it.
    for (int c = 1; c < cNombreCamps; ++c)
        if (kOrdre[c][col] > 0)
            ordre.append({kOrdre[c][col], c});
    std::sort(ordre.begin(), ordre.end(), [](const tOrdre& x, const tOrdre& y) { return x.ordinal < y.ordinal; });
    QString valors[cNombreCamps];
    bool llargs[cNombreCamps] = {}, mals[cNombreCamps] = {};
    valors[cCODIGO] = primer;
    for (const tOrdre& o : ordre) {
        // A text is kept whole up to the size of the column that receives it; a document number
        // is read whole, so that one too long is refused rather than cut into another.
        const int amplada = o.camp == cNUM_DOC ? kLimitLinia
                                               : fMidesTextos.value(QLatin1String(kNomCamp[o.camp]), kFix[o.camp][col].w);
        // The too-long flag leads to a refusal for numbers and amounts; other texts are simply cut
        // to their width.
        const QString v = LlegeixCamp(TipusCamp(o.camp), amplada, &llargs[o.camp], &mals[o.camp]);
        // The line mark has already consumed the line end, so the next call starts on the
        // following line.
        if (v == kMarcaCR || v == kMarcaFi) {
            Refusa(QStringLiteral("faltan campos (acaba antes de %1).").arg(QLatin1String(kNomCamp[o.camp])));
            return Llegit;
        }
        valors[o.camp] = v;
    }
    QStringList extra;
    for (int w : fAmpladesExtra) {
        const QString v = LlegeixCamp(0, w);
        if (v == kMarcaCR || v == kMarcaFi) {
            Refusa(QStringLiteral("faltan los campos adicionales."));
            return Llegit;
        }
        extra << v.trimmed();
    }
    // After the last field nothing but the line's end may follow. The end of the file serves too,
    // so the last line needs no CR LF.
    const QString fi = LlegeixCamp(0, 1);
    if (fi != kMarcaCR && fi != kMarcaFi) {
        Refusa(QStringLiteral("tiene más campos de los %1 de la versión %2.").arg(ordre.size() + 1 + fAmpladesExtra.size()).arg(int(fVersio)));
        // The rest of the line is skipped so that the error names one line.
        return Llegit;
    }
    OmpleApunt(valors, llargs, mals, true);
    ApuntLlegit.L_EXTRA = extra;
    return Llegit;
}
