// The choice among the cut paths of the third round: the table of candidate pieces between pairs of
// cut lines, their values, the interval dynamic programme and the piece measurement with its rules.
#ifndef ENG20_THIRD_ROUND_DYNAMIC_H
#define ENG20_THIRD_ROUND_DYNAMIC_H

#include <stdint.h>

#include "third_round.h"

const int kDynLines = 100;
// "None" in the cost, count, split, value and result cells; every real value is -1 or more.
const int32_t kDynNone = INT32_MIN;
// Split-line flags the programme keeps in the block across passes.
const uint32_t kLineDropped = 2;
const uint32_t kLineGoodEnd = 0x4000;
// Per-line flags of the table.
const uint16_t kLineNoCross = 0x1000;   // a clean character's right edge
const uint16_t kLineEndBefore = 0x2000;  // a clean character's left edge

// One block's candidate pieces, indexed [start line][end line]; the mirrored cell [end][start] holds the
// piece's alternative (the same stretch with the other reading of its mark).
struct _dynrecogrst {
  int32_t cost[kDynLines][kDynLines];   // summed value of the best decomposition
  int32_t count[kDynLines][kDynLines];  // its characters (0 invalid); while building: 1 = built this pass
  int32_t split[kDynLines][kDynLines];  // the line it is cut at; kDynNone = one piece
  int32_t value[kDynLines][kDynLines];  // value of the single piece (and of the alternative mirrored)
  uint8_t swapped[kDynLines][kDynLines];  // swapped with its alternative in the current pass
  uint16_t lineFlags[kDynLines];
  uint8_t path[kDynLines];  // 1 on the path, 2 on it and starting a piece with the mark flag
  int32_t result;           // mean value of the last programme, or kDynNone
  CSegData* piece[kDynLines][kDynLines];
};

// An 'm' whose two inner gaps were measured on its middle row; columns are block columns.
struct CFeature_m {
  tagENG20RECT box;
  tagENG20RECT hole[2];  // left gap first; rows relative to the piece's box top
  int32_t holeArea[2];
};

void DYNRECOGRSTInit(_dynrecogrst* dyn);
void DYNRECOGRSTTerm(_dynrecogrst* dyn);

// ---- The programme (third_round_dynamic.cpp) ----
int CalcuOptimiDis(_dynrecogrst* dyn, int first, int last, CSegData* block, unsigned char* scratch, TGlobalData* g);
void WordRec3_ComputeVal(_dynrecogrst* dyn, int i, int j, int& cost, int& count, unsigned char* scratch);
void TraceBackOptiPosi(_dynrecogrst* dyn, unsigned char* path, int i, int j);
int CheckValidPath(_dynrecogrst* dyn, unsigned char* path, int i, int j, TGlobalData* g);
int CheckSamePath(_dynrecogrst* dyn, unsigned char* path, int i, int j);
int CheckValuePath(_dynrecogrst* dyn, unsigned char* path, int i, int j);
int CalcuOptiPath_K(_dynrecogrst* dyn, int i, int j, CSegData* block, TGlobalData* g);
// The piece of the path segment starting at path line a (ending at b): the alternative when a is marked 2
// and only the alternative carries the mark flag.
CSegData* PathPiece(_dynrecogrst* dyn, int a, int b);

// ---- Candidate pieces and their values (third_round_candidates.cpp) ----
void ComputeDistCoeffi(_dynrecogrst* dyn, CSegData* block, int i, int last, int limit, TGlobalData* g);
int IfStopCombine(CSegData* block, CSegData* previous, int previousEnd, CSegData* piece, int minWidth, int limit,
                  TGlobalData* g);
void CheckInvaild(_dynrecogrst* dyn, int i, int j, CSegData* block, tagENG20RECT* boxes, int limit,
                  TGlobalData* g);
void WordRec3_CanidateRec(_dynrecogrst* dyn, ENG20Array* features, CSegData* block, int limit, int capHeight,
                          int xHeight, int minWidth, tagENG20RECT* boxes, unsigned char* pixels, TGlobalData* g);

// ---- Piece measurement and cross-piece rules (third_round_measure.cpp) ----
void WordRec3_MeasureSeg(CSegData* block, CSegData* piece, OUT_PUT* alternative, int i, int j,
                         tagENG20RECT* boxes, TGlobalData* g);
void WordRec3_PostCheck(CSegData* block, CSegData* piece, int i, int j);
CFeature_m* PostProc_Check_m(CSegData* piece);
void PostProc_GetHoleInfo(CFeature_m* feature, CSegData* piece, int k, int x0, int x1, int row);
int WordRec3_IsSus_rn(CSegData* m, CSegData* block, int line, CFeature_m* feature);
void PostProcDynamicRst(_dynrecogrst* dyn, int first, int last, CSegData* block, unsigned char* pixels,
                        ENG20Array* features, TGlobalData* g);
void WordRec3_CheckDot(ENG20Array* pieces, ENG20Array* dotPieces, int* markUsed, CSegData* block,
                       uint8_t* starts, uint8_t* ends, unsigned char* pixels, TGlobalData* g);
void WordRec3_CheckBlocks(ENG20CNCRec* set, int a, int b, TGlobalData* g);

#endif
