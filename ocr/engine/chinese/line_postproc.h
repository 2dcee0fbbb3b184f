// Candidate post-steps of a recognised line (height classes, word pairs), the line verification
// rules and the look-alike glyph rules, all over the line's character records.
#ifndef LINE_POSTPROC_H
#define LINE_POSTPROC_H

#include <stdint.h>

#include "cn_records.h"

struct tagocrhandle;

enum { CN_WORD_PAIR_MAX_CHARS = 128, CN_WORD_PAIR_BONUS = 9 };

int PostProcessByCharHei(tagINDEX* records, int count);
// Word-pair step over a line of fewer than 128 characters; returns 1.
int PostProcess(const tagocrhandle* engine, tagINDEX* records, int count);
// One neighbouring pair; 0 when a pair matched, else 2 (rec_pstprs2: 1 when matched, else 2).
int rec_pstprs1(const tagocrhandle* engine, tagINDEX* records, int a, int b, uint8_t* marks);
int rec_pstprs2(const tagocrhandle* engine, tagINDEX* records, int a, int b, uint8_t* marks);
// 1 when (a, b) or (b, c) is a listed two-character word.
int postpr2(const tagocrhandle* engine, int a, int b, int c);
void QuickSortWord(uint16_t* codes, uint16_t* distances, int n);
// Turns a dash-like best class into "=" when the box shows two strokes; 0, or -1 without memory.
int PostProcessAgain(const uint8_t* image, tagINDEX* record, int stride, int transposed);

// Line verification: size, position and neighbour rules over a line's records; H is the line's
// typical character height.
void VerifyLine(tagINDEX* records, int n, int H);
int CaseProcess(int classIndex, int w, int h, int H);

// Look-alike rules over the normalised 64 x 64 glyph of one record.
int CharPostProcess(const uint8_t* image, int width, int height, tagINDEX* record);
int ProjectXHalf(const uint8_t* image, int width, int height);
int Is7torQ(const uint8_t* image, int width, int height);
int IsDotorYi(const uint8_t* image, int width, int height);
int IsPointorFullstop(const uint8_t* image, int width, int height);
int IsYiorBracket(const uint8_t* image, int width, int height);
int IsDQuoaorSQout(const uint8_t* image, int width, int height);
void ProcessDistance(tagINDEX* record);
int GetHorStrokeNum(const uint8_t* image, int row, int width, int ignored);
int GetVertStrokeNum(const uint8_t* image, int column, int stride, int height);
// Two-character tests outside the recogniser's current rules.
int IsYiorSi(const uint8_t* image, int width, int height);
int IsYiorJi(const uint8_t* image, int width, int height);
int IsShiorTu(const uint8_t* image, int width, int height);
int IsGongorGuan(const uint8_t* image, int width, int height);
int IsRenorRu(const uint8_t* image, int width, int height);
int IsJingorJing(const uint8_t* image, int width, int height);
int IsHaoorWu(const uint8_t* image, int width, int height);
int IsTianorYao(const uint8_t* image, int width, int height);
int IsGanorQian(const uint8_t* image, int width, int height);
int IsLuorXin(const uint8_t* image, int width, int height);

#endif
