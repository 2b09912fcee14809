from gen import *
import io, contextlib
from ups import world_ups
TARGET={100:45,101:60,102:75,103:90,104:110}
def build(w,d):
    wid,name,prefab,steps,names,wk,cu=w
    n=len(names); lines=[]
    for i,nm in enumerate(names):
        icon,pt=P[nm]
        gr = 1 if i==0 else round(40*(38**(i-1)))
        base = round(3*(10.5**i))
        gm = round(max(1.08, 1.20-0.02*i - 0.01*(len(steps)-3)),3)
        cm = round(gm + d*(1-0.5*i/max(1,n-1)),3)
        lines.append([nm,pt,base,cm,gm,[10,25,50],gr,icon])
    return lines
def total(w,d):
    lines=build(w,d); ups=world_ups(w,lines)
    t,log=sim((w[3],[tuple(l[:7]) for l in lines],ups,None))
    return t/60,log,lines,ups
res={}
for w in WORLDS:
    lo,hi=0.0,0.2
    for _ in range(30):
        mid=(lo+hi)/2
        if total(w,mid)[0] > TARGET[w[0]]: hi=mid
        else: lo=mid
    t,log,lines,ups=total(w,lo)
    gaps=[log[i][0]-log[i-1][0] for i in range(1,len(log))]
    print(w[0],'d=%.4f min %.1f n=%d'%(lo,t,len(log)), 'first gaps',[round(g,1) for g in gaps[:8]],'last',[round(g) for g in gaps[-4:]], 'final inc %.3g'%log[-1][-1])
    res[w[0]]=(lines,ups,log[-1][-1])
import pickle; pickle.dump(res,open(__import__('os').path.join(__import__('os').path.dirname(__file__),'res.pkl'),'wb'))
