/*
 * Fills product rows from the table and finds them again, either by Index through the map's hash
 * or by world and product number through a scan.
 */
#include "refdata/RefProduct.h"

#include "engine/log/Log.h"

RefMap<int, RefProduct> RefProduct::cacheMap;

const RefProduct* RefProduct::GetRef(int itemID) {
    const RefProduct* row = cacheMap.Find(itemID);
    if (!row) eng::Log::Errorf("error RefProduct key:{}", itemID);
    return row;
}

const RefProduct* RefProduct::GetRef(int worldID, int productID) {
    // The map is keyed by Index alone, so a miss on the pair visits every row.
    for (const RefProduct& p : cacheMap) {
        if (p.WorldID == worldID && p.ProductID == productID) return &p;
    }
    eng::Log::Errorf("error RefProduct key:{} in world_{}", productID, worldID);
    return nullptr;
}

bool RefProduct::LoadByLine(const TableInfo::Row& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    WorldID = GetInt("WorldID");
    ProductID = GetInt("ProductID");
    Name = GetString("Name");
    IconStr = GetString("IconStr");
    ModelStep = GetString("ModelStep");
    ProductTime = GetFloat("ProductTime");
    GrindRate = GetFloat("GrindRate");
    BaseCost = GetDouble("BaseCost");
    CostMul = GetFloat("CostMul");
    GainMul = GetFloat("GainMul");
    // A ModelStep of "10,x,25," gives 10 and 25, so list positions can differ from cell positions.
    AppendCommaInts(ModelStep, modelStepList);
    return true;
}
