import pickle
from gen import WORLDS, P
r=pickle.load(open(__import__('os').path.join(__import__('os').path.dirname(__file__),'res.pkl'),'rb'))
out=__import__('os').path.join(__import__('os').path.dirname(__file__),'..','..','content','refdata')+'/'
unlock={100:0,101:2e10,102:1e12,103:1.5e13,104:7e13}
def num(x):
    x=float(x)
    return str(int(x)) if x==int(x) and abs(x)<1e15 else repr(x)
W=['World table: Index = world id (consecutive from 100); GrindRate 1 marks the starting world; Prefab = template under Prefab/World; LvStep = ascending level thresholds of every grill line (the last one is the maximum level); UnlockCost = coins paid to renovate into this world',
   '\t'.join(['Index','WorldName','Icon','Desc','GrindRate','Prefab','LvStep','UnlockCost'])]
for w in WORLDS:
    wid,name,prefab,steps,names,wk,cu=w
    W.append('\t'.join([str(wid),name,'world_%d'%wid,name+' - '+['a cosy grill by the old graveyard','a steakhouse in a candle-lit crypt','a ranch under the full moon','a seafood grill on the foggy pier','a midnight banquet in the vampire castle'][wid-100],
        '1' if wid==100 else '0',prefab,','.join(map(str,steps)),num(unlock[wid])]))
open(out+'world.txt','w').write('\n'.join(W)+'\n')
PR=['Product table: one row per grill line. WorldID + ProductID identify the line; Name = language key; IconStr = sprite in Atlas/UI; ModelStep = levels at which the station shows one more table point; ProductTime = seconds per product; unlock price = 5 x GrindRate; upgrade price = 3 x GrindRate x CostMul^(level-1); BaseCost = coins per product at level 1 before the x2 line factor; GainMul = earnings growth per level',
    '\t'.join(['Index','WorldID','ProductID','Name','IconStr','ModelStep','ProductTime','GrindRate','BaseCost','CostMul','GainMul'])]
idx=1
for w in WORLDS:
    lines,ups,inc=r[w[0]]
    for i,l in enumerate(lines):
        nm,pt,base,cm,gm,ms,gr,icon=l
        PR.append('\t'.join([str(idx),str(w[0]),str(i+1),nm,icon,','.join(map(str,ms)),num(pt),num(gr),num(base),'%g'%cm,'%g'%gm])); idx+=1
open(out+'product.txt','w').write('\n'.join(PR)+'\n')
TY={'C':'Cashier','CS':'CashierSpeed','CU':'Customer','PS':'ProductionSpeed','PP':'ProductionProfit'}
U=['Upgrade table: one-time purchases per world. UpgradeType: Cashier (+Profit cooks), CashierSpeed (cook speed x Profit, TargetID 0), Customer (+Profit customers), ProductionSpeed / ProductionProfit (x Profit for the line TargetID, 0 = every line). Title and Desc are language keys; Desc is formatted with Profit as {0}',
   '\t'.join(['Index','Title','WorldID','UpgradeType','IconStr','Desc','Cost','TargetID','Profit'])]
idx=1
for w in WORLDS:
    lines,ups,inc=r[w[0]]
    cs=0; nc=0; ncu=0
    CT=['New Cook','Night Shift','Fresh Recruit','Grave Digger']
    CUT=['Extra Seat','Bar Stool','Long Bench','Neon Sign']
    for (t,tgt,prof,cost) in ups:
        if t=='C': title,icon,desc=CT[nc],'upgrade_worker',('+{0} cook' if prof==1 else '+{0} cooks'); nc+=1
        elif t=='CU': title,icon,desc=CUT[ncu],'upgrade_customer',('+{0} customer' if prof==1 else '+{0} customers'); ncu+=1
        elif t=='CS':
            title=['Running Shoes','Rocket Boots'][cs]; cs+=1; icon='upgrade_worker_speed'; desc='Cooks move x{0} faster'
        elif t=='PS':
            if tgt==0: title,icon,desc='Roaring Bellows','upgrade_all_speed','All grills cook x{0} faster'
            else: title,icon,desc=lines[tgt-1][0]+' Hot Coals','upgrade_production_speed','Grills x{0} faster'
        else:
            if tgt==0: title,icon,desc='Secret Sauce','upgrade_all_profit','All products earn x{0}'
            else: title,icon,desc=lines[tgt-1][0]+' Recipe','upgrade_profit','Earns x{0}'
        U.append('\t'.join([str(idx),title,str(w[0]),TY[t],icon,desc,num(cost),str(tgt),'%g'%prof])); idx+=1
open(out+'upgrade.txt','w').write('\n'.join(U)+'\n')
# units: K, M, B, T then aa..az, ba..
suf=['','K','M','B','T']+[a+b for a in 'abcdefghij' for b in 'abcdefghijklmnopqrstuvwxyz']
suf=suf[1:]
UN=['Unit suffixes of shortened numbers: row UnitsID k holds the suffix of 1000^(k+1)','UnitsID\tPart']
for i,s in enumerate(suf[:100]): UN.append('%d\t%s'%(i,s))
open(out+'units.txt','w').write('\n'.join(UN)+'\n')
print(open(out+'world.txt').read()); print('\n'.join(PR[:8])); print('\n'.join(U[:22]))
