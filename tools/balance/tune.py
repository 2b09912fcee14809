from sim import *
import sys
def report(name, world):
    t,log=sim(world)
    gaps=[log[i][0]-log[i-1][0] for i in range(1,len(log))]
    print(name,'total min %.1f purchases %d'%(t/60,len(log)))
    firsts={}
    for e in log:
        if isinstance(e[1],str) and e[1] not in firsts: firsts[e[1]]=e[0]
    print('  first buys (s):', {k:round(v) for k,v in firsts.items() if not k.startswith('UP')})
    n=len(gaps)
    for q in [5,10,25,50,100,150,200,250,300]:
        if q<n: print('   #%d at %.1f min, gap %.1fs, income %.3g'%(q,log[q][0]/60,gaps[q-1], log[q][-1] if not isinstance(log[q][-1],tuple) else 0))
    print('  last gaps', [round(g) for g in gaps[-6:]])
    return log
